// SPDX-License-Identifier: GPL-3.0-or-later
#include "EntryListModel.h"

#include <QSet>

#include <algorithm>
#include <vector>

namespace {

// Marks the elements of `sequence` that form one longest strictly increasing subsequence, in O(n log n).
// Rows on it keep their places; every other surviving row moves.
std::vector<bool> longestIncreasingRun(const std::vector<qsizetype> &sequence)
{
    const std::size_t n = sequence.size();
    std::vector<std::size_t> tails; // tails[k]: index of the smallest last element of a run of length k+1
    std::vector<qsizetype> previous(n, -1);
    for (std::size_t i = 0; i < n; ++i) {
        const auto place = std::lower_bound(tails.begin(), tails.end(), sequence[i],
                                            [&](std::size_t tail, qsizetype value) { return sequence[tail] < value; });
        if (place != tails.begin())
            previous[i] = qsizetype(*(place - 1));
        if (place == tails.end())
            tails.push_back(i);
        else
            *place = i;
    }
    std::vector<bool> onRun(n, false);
    for (qsizetype i = tails.empty() ? -1 : qsizetype(tails.back()); i >= 0; i = previous[std::size_t(i)])
        onRun[std::size_t(i)] = true;
    return onRun;
}

} // namespace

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
    if (m_store)
        disconnect(m_store, nullptr, this, nullptr);
    m_store = store;
    if (m_store)
        connect(m_store, &HostsStore::documentChanged, this, &EntryListModel::scheduleUpdate);
    update();
    emit storeChanged();
}

void EntryListModel::setKind(Kind kind)
{
    if (m_kind == kind)
        return;
    m_kind = kind;
    update();
    emit kindChanged();
}

int EntryListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant EntryListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const HostEntry &entry = m_rows[index.row()];
    switch (role) {
    case EntryIdRole:
        return entry.id;
    case Qt::DisplayRole:
        return entry.hostnames.isEmpty() ? QString() : entry.hostnames.front();
    case IpRole:
        return entry.ip;
    case HostnamesRole:
        return entry.hostnames;
    case IsEnabledRole:
        return entry.isEnabled;
    case IsSystemRole:
        return entry.isSystem();
    default:
        return {};
    }
}

QHash<int, QByteArray> EntryListModel::roleNames() const
{
    return {{EntryIdRole, "entryId"},
            {IpRole, "ip"},
            {HostnamesRole, "hostnames"},
            {IsEnabledRole, "isEnabled"},
            {IsSystemRole, "isSystem"}};
}

void EntryListModel::scheduleUpdate()
{
    if (m_updatePending)
        return;
    m_updatePending = true;
    QMetaObject::invokeMethod(this, &EntryListModel::update, Qt::QueuedConnection);
}

void EntryListModel::update()
{
    m_updatePending = false;
    if (!m_store) {
        applyList({});
        return;
    }
    applyList(m_kind == Kind::Custom ? m_store->customEntries() : m_store->systemEntries());
}

void EntryListModel::applyList(QList<HostEntry> next)
{
    QHash<QUuid, qsizetype> target;
    target.reserve(next.size());
    for (qsizetype i = 0; i < next.size(); ++i)
        target.insert(next[i].id, i);

    const bool anySurvives =
        std::any_of(m_rows.cbegin(), m_rows.cend(), [&](const HostEntry &row) { return target.contains(row.id); });
    if (!anySurvives) {
        // A reload gives every entry a new id: nothing keeps its identity, so the rows are replaced whole.
        replaceAll(std::move(next));
        return;
    }
    removeVanished(target);
    arrange(next, target);
    refreshChanged(next);
}

void EntryListModel::replaceAll(QList<HostEntry> next)
{
    if (m_rows.isEmpty() && next.isEmpty())
        return;
    if (m_rows.isEmpty()) {
        beginInsertRows({}, 0, int(next.size()) - 1);
        m_rows = std::move(next);
        endInsertRows();
    } else if (next.isEmpty()) {
        beginRemoveRows({}, 0, int(m_rows.size()) - 1);
        m_rows.clear();
        endRemoveRows();
    } else {
        beginResetModel();
        m_rows = std::move(next);
        endResetModel();
    }
}

// Removes the rows whose ids are not in the new list, one contiguous run at a time, from the end.
void EntryListModel::removeVanished(const QHash<QUuid, qsizetype> &target)
{
    for (qsizetype last = m_rows.size() - 1; last >= 0;) {
        if (target.contains(m_rows[last].id)) {
            --last;
            continue;
        }
        qsizetype first = last;
        while (first > 0 && !target.contains(m_rows[first - 1].id))
            --first;
        beginRemoveRows({}, int(first), int(last));
        m_rows.remove(first, last - first + 1);
        endRemoveRows();
        last = first - 1;
    }
}

// Puts the surviving rows into the new order and inserts the new ones. The surviving rows on a longest run
// already in new order stay; each other survivor moves once, right behind the row that precedes it in the
// new list, and each run of new entries is inserted there in one go.
void EntryListModel::arrange(QList<HostEntry> &next, const QHash<QUuid, qsizetype> &target)
{
    std::vector<qsizetype> targetOfRow;
    targetOfRow.reserve(std::size_t(m_rows.size()));
    for (const HostEntry &row : std::as_const(m_rows))
        targetOfRow.push_back(target.value(row.id));
    const std::vector<bool> onRun = longestIncreasingRun(targetOfRow);

    // For each position of the new list: -1 for a new entry, 0 for a survivor that moves, 1 for one that stays.
    std::vector<signed char> kind(std::size_t(next.size()), -1);
    for (std::size_t row = 0; row < targetOfRow.size(); ++row)
        kind[std::size_t(targetOfRow[row])] = onRun[row] ? 1 : 0;

    qsizetype cursor = -1; // the current row of the entry placed last
    for (qsizetype t = 0; t < next.size(); ++t) {
        const signed char what = kind[std::size_t(t)];
        if (what == 1) {
            qsizetype row = cursor + 1;
            while (m_rows[row].id != next[t].id)
                ++row;
            cursor = row;
        } else if (what == 0) {
            const QUuid id = next[t].id;
            const qsizetype from =
                std::find_if(m_rows.cbegin(), m_rows.cend(), [&](const HostEntry &row) { return row.id == id; }) -
                m_rows.cbegin();
            const qsizetype to = cursor + 1;
            if (from == to) {
                cursor = to;
            } else if (from > to) {
                beginMoveRows({}, int(from), int(from), {}, int(to));
                m_rows.move(from, to);
                endMoveRows();
                cursor = to;
            } else {
                beginMoveRows({}, int(from), int(from), {}, int(to));
                m_rows.move(from, cursor);
                endMoveRows();
            }
        } else {
            qsizetype end = t + 1;
            while (end < next.size() && kind[std::size_t(end)] == -1)
                ++end;
            const qsizetype at = cursor + 1;
            beginInsertRows({}, int(at), int(at + end - t - 1));
            for (qsizetype i = t; i < end; ++i)
                m_rows.insert(at + (i - t), next[i]);
            endInsertRows();
            cursor = at + (end - t) - 1;
            t = end - 1;
        }
    }
}

// The rows now stand in the new order; takes over every changed entry and announces runs of changed rows.
void EntryListModel::refreshChanged(QList<HostEntry> &next)
{
    Q_ASSERT(m_rows.size() == next.size());
    for (qsizetype first = 0; first < m_rows.size(); ++first) {
        if (m_rows[first] == next[first])
            continue;
        qsizetype last = first;
        while (last + 1 < m_rows.size() && !(m_rows[last + 1] == next[last + 1]))
            ++last;
        for (qsizetype i = first; i <= last; ++i)
            m_rows[i] = std::move(next[i]);
        emit dataChanged(index(int(first)), index(int(last)));
        first = last;
    }
}
