// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/HostEntry.h"
#include "model/HostsStore.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// The store's custom or system entries as rows keyed by entry id. Each new list is applied by the fewest
// removals, insertions and moves, plus dataChanged for rows whose entry changed, so rows keep their
// delegates and their transitions play. The several signals of one store edit are coalesced into one
// update at the next turn of the event loop.
class EntryListModel : public QAbstractListModel {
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
    int count() const { return int(m_rows.size()); }
    Q_SIGNAL void countChanged();

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The entry of a row, for views over this model that read many rows at once (`row` must be valid).
    const HostEntry &entryAt(int row) const { return m_rows[row]; }

    // Brings the rows in line with the store at once instead of at the next turn of the event loop.
    Q_INVOKABLE void update();

private:
    void scheduleUpdate();
    void applyList(QList<HostEntry> next);
    bool applySingleChange(QList<HostEntry> &next);
    void applyAnyChange(QList<HostEntry> &next);
    // After a reload, gives each row whose line reads as before the id of its new entry; false when no
    // row does.
    bool adoptNewIds(const QList<HostEntry> &next);
    void replaceAll(const QList<HostEntry> &next);
    void removeVanished(const QHash<QUuid, qsizetype> &target);
    void arrange(QList<HostEntry> &next, const QHash<QUuid, qsizetype> &target);
    void refreshChanged(QList<HostEntry> &next);

    QPointer<HostsStore> m_store;
    Kind m_kind = Kind::Custom;
    QList<HostEntry> m_rows;
    bool m_updatePending = false;
};
