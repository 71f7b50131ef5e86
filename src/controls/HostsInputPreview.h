// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/HostsStore.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The input bar's chips for its text: the address first, then each hostname, marked where the store's add
// would refuse it. It follows the text and the store. A chip keeps its row while its hostname stays (a
// hostname typed twice is told apart by its occurrence), so the view animates only the chips that come,
// go or move. While the text is no mapping the chips it last showed stay, for the row to fade out with.
class HostsInputPreview : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(HostsStore *store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    // Whether the text is a mapping.
    Q_PROPERTY(bool isMapping READ isMapping NOTIFY previewChanged)
    // Whether the text is a mapping that add would take, at least in part.
    Q_PROPERTY(bool addsSomething READ addsSomething NOTIFY previewChanged)
public:
    enum Role { LabelRole = Qt::UserRole + 1, AddressRole, RefusedRole };

    using QAbstractListModel::QAbstractListModel;

    HostsStore *store() const { return m_store; }
    void setStore(HostsStore *store);
    Q_SIGNAL void storeChanged();
    QString text() const { return m_text; }
    void setText(const QString &text);
    Q_SIGNAL void textChanged();
    bool isMapping() const { return m_isMapping; }
    bool addsSomething() const { return m_addsSomething; }
    Q_SIGNAL void previewChanged();

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    struct Chip {
        QString label;
        // Empty for the address; the hostname and its occurrence for the others.
        QString key;
        bool refused = false;
    };

    void update();
    void setChip(int row, const QString &label, bool refused);

    QPointer<HostsStore> m_store;
    QString m_text;
    QList<Chip> m_chips;
    bool m_isMapping = false;
    bool m_addsSomething = false;
};
