// SPDX-License-Identifier: GPL-3.0-or-later
#include "EntryListModel.h"

// Presents one of a store's two entry lists as a flat Qt list model. Store signals go to the row
// container together with this object, which the container calls back through the RowChanges
// overrides, and those turn its steps into Qt's begin, end and data-changed notices. Reads take
// the opposite path, from a role to a lookup in the container. The count follows Qt's own insert,
// remove and reset signals; moves leave it alone.
EntryListModel::EntryListModel(QObject *parent)
    : QAbstractListModel(parent)
{
    connect(this, &QAbstractItemModel::rowsInserted, this, &EntryListModel::countChanged);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &EntryListModel::countChanged);
    connect(this, &QAbstractItemModel::modelReset, this, &EntryListModel::countChanged);
}

void EntryListModel::setStore(HostsStore *store)
{
    if (m_store == store)
        return;
    // Without this, edits in the previous store would still reach rows that now show another one.
    // The pointer is null if that store has already been destroyed.
    if (m_store)
        disconnect(m_store, nullptr, this, nullptr);
    m_store = store;
    if (m_store) {
        connect(m_store, &HostsStore::entryMoved, this,
                [this](DisplayRows::List list, const QUuid &id, int from, int to) {
                    m_rows.entryMoved(list, id, from, to, *this);
                });
        connect(m_store, &HostsStore::entryRemoved, this, [this](DisplayRows::List list, const QUuid &id, int row) {
            m_rows.entryRemoved(list, id, row, *this);
        });
        connect(m_store, &HostsStore::entryInserted, this, [this](DisplayRows::List list, const QUuid &id, int row) {
            m_rows.entryInserted(list, id, row, *this);
        });
        connect(m_store, &HostsStore::documentReplaced, this,
                [this](const HostsDocument &previous) { m_rows.follow(previous, *this); });
        connect(m_store, &QObject::destroyed, this, [this] { m_rows.clear(*this); });
    }
    // Runs for a null store too, and before the signal, so that handlers of storeChanged find the
    // new rows.
    m_rows.show(m_store, list(), *this);
    emit storeChanged();
}

void EntryListModel::setKind(Kind kind)
{
    if (m_kind == kind)
        return;
    // Must precede show(), because list() derives its answer from m_kind.
    m_kind = kind;
    m_rows.show(m_store, list(), *this);
    emit kindChanged();
}

DisplayRows::List EntryListModel::list() const
{
    return m_kind == Kind::Custom ? DisplayRows::List::Custom : DisplayRows::List::System;
}

int EntryListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

QVariant EntryListModel::data(const QModelIndex &index, int role) const
{
    // An index can pass Qt's range check and still name a row that has no entry, hence the second
    // test.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) ||
        !m_rows.hasEntry(index.row()))
        return {};
    const int row = index.row();
    switch (role) {
    case EntryIdRole:
        return m_rows.id(row);
    case Qt::DisplayRole:
        return m_rows.firstHostname(row).toString();
    case IpRole:
        return m_rows.ip(row);
    case HostnamesRole:
        return m_rows.hostnames(row);
    case IsEnabledRole:
        return m_rows.isEnabled(row);
    case IsSystemRole:
        return m_rows.isSystem(row);
    default:
        return {};
    }
}

QHash<int, QByteArray> EntryListModel::roleNames() const
{
    // Qt::DisplayRole gets no name here, so QML delegates cannot read it by name.
    return {{EntryIdRole, "entryId"},
            {IpRole, "ip"},
            {HostnamesRole, "hostnames"},
            {IsEnabledRole, "isEnabled"},
            {IsSystemRole, "isSystem"}};
}

void EntryListModel::update()
{
    m_rows.update(*this);
}

void EntryListModel::changed(int first, int last, Change change)
{
    // State names only IsEnabledRole, Entry only EntryIdRole, and any other change both. The list
    // is never empty, which Qt would take to mean that every role changed.
    QList<int> roles;
    if (change != Change::State)
        roles << EntryIdRole;
    if (change != Change::Entry)
        roles << IsEnabledRole;
    emit dataChanged(index(first), index(last), roles);
}
