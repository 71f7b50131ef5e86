// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/DisplayRows.h"
#include "model/HostsStore.h"
#include "model/RowChanges.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// The store's custom or system entries as rows keyed by entry id. The rows and how they follow the store's
// edits and reloads are the model's (DisplayRows); this announces each of their changes to the views, so
// rows keep their delegates and their transitions play.
class EntryListModel : public QAbstractListModel, private RowChanges {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(HostsStore *store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(Kind kind READ kind WRITE setKind NOTIFY kindChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum class Kind { Custom, System };
    Q_ENUM(Kind)

    enum Role { EntryIdRole = Qt::UserRole + 1, IpRole, HostnamesRole, IsEnabledRole, IsSystemRole };

    explicit EntryListModel(QObject *parent = nullptr);

    HostsStore *store() const { return m_store; }
    void setStore(HostsStore *store);
    Q_SIGNAL void storeChanged();
    Kind kind() const { return m_kind; }
    void setKind(Kind kind);
    Q_SIGNAL void kindChanged();
    int count() const { return m_rows.size(); }
    Q_SIGNAL void countChanged();

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The rows, for views over this model that read many of them at once; valid until the store changes.
    const DisplayRows &rows() const { return m_rows; }

    // Brings the rows in line with the store's list, for a list changed without the store saying how.
    Q_INVOKABLE void update();

private:
    DisplayRows::List list() const;

    void beginInsert(int first, int last) override { beginInsertRows({}, first, last); }
    void endInsert() override { endInsertRows(); }
    void beginRemove(int first, int last) override { beginRemoveRows({}, first, last); }
    void endRemove() override { endRemoveRows(); }
    void beginMove(int first, int last, int destination) override { beginMoveRows({}, first, last, {}, destination); }
    void endMove() override { endMoveRows(); }
    void beginReset() override { beginResetModel(); }
    void endReset() override { endResetModel(); }
    void changed(int first, int last, Change change) override;

    QPointer<HostsStore> m_store;
    Kind m_kind = Kind::Custom;
    DisplayRows m_rows;
};
