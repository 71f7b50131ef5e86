// SPDX-License-Identifier: GPL-3.0-or-later
#include "EntryListModel.h"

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
    if (!applySingleChange(next))
        applyAnyChange(next);
    refreshChanged(next);
}

// One edit changes the order by at most one row: a toggle moves one, an addition inserts one, a removal
// takes one out. Such a change shows, after the rows both lists share at their start and end, as a window
// that one row enters, leaves or crosses; finding it takes comparisons of ids in memory order, no lookups.
bool EntryListModel::applySingleChange(QList<HostEntry> &next)
{
    const qsizetype oldSize = m_rows.size();
    const qsizetype newSize = next.size();
    qsizetype prefix = 0;
    while (prefix < oldSize && prefix < newSize && m_rows[prefix].id == next[prefix].id)
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < oldSize - prefix && suffix < newSize - prefix &&
           m_rows[oldSize - 1 - suffix].id == next[newSize - 1 - suffix].id)
        ++suffix;
    const qsizetype oldWindow = oldSize - prefix - suffix;
    const qsizetype newWindow = newSize - prefix - suffix;

    if (oldWindow == 0 && newWindow == 0)
        return true;
    if (oldWindow == 0) {
        beginInsertRows({}, int(prefix), int(prefix + newWindow - 1));
        m_rows.insert(prefix, newWindow, HostEntry());
        for (qsizetype i = prefix; i < prefix + newWindow; ++i)
            m_rows[i] = next[i];
        endInsertRows();
        return true;
    }
    if (newWindow == 0) {
        beginRemoveRows({}, int(prefix), int(prefix + oldWindow - 1));
        m_rows.remove(prefix, oldWindow);
        endRemoveRows();
        return true;
    }
    if (oldWindow != newWindow || oldWindow < 2)
        return false;

    const qsizetype last = prefix + oldWindow - 1;
    const auto shiftedBy = [&](qsizetype oldStart, qsizetype newStart) {
        for (qsizetype i = 0; i < oldWindow - 1; ++i) {
            if (m_rows[oldStart + i].id != next[newStart + i].id)
                return false;
        }
        return true;
    };
    if (m_rows[prefix].id == next[last].id && shiftedBy(prefix + 1, prefix)) {
        beginMoveRows({}, int(prefix), int(prefix), {}, int(last + 1));
        m_rows.move(prefix, last);
        endMoveRows();
        return true;
    }
    if (m_rows[last].id == next[prefix].id && shiftedBy(prefix, prefix + 1)) {
        beginMoveRows({}, int(last), int(last), {}, int(prefix));
        m_rows.move(last, prefix);
        endMoveRows();
        return true;
    }
    return false;
}

void EntryListModel::applyAnyChange(QList<HostEntry> &next)
{
    QHash<QUuid, qsizetype> target;
    target.reserve(next.size());
    for (qsizetype i = 0; i < next.size(); ++i)
        target.insert(next[i].id, i);

    const bool anySurvives =
        std::any_of(m_rows.cbegin(), m_rows.cend(), [&](const HostEntry &row) { return target.contains(row.id); });
    // A reload gives every entry a new id. Rows whose mapping reads the same as before keep their items
    // under the new id; when none does, the rows are replaced whole.
    if (!anySurvives && !adoptNewIds(next)) {
        replaceAll(next);
        return;
    }
    removeVanished(target);
    arrange(next, target);
}

bool EntryListModel::adoptNewIds(const QList<HostEntry> &next)
{
    // Only mappings read from the file can read the same after a reload.
    const auto same = [](const HostEntry &a, const HostEntry &b) { return a.raw && b.raw && *a.raw == *b.raw; };
    std::vector<bool> adopted(std::size_t(m_rows.size()), false);
    std::vector<bool> claimed(std::size_t(next.size()), false);

    // Most reloads read the file as it was: each row reads the same as the entry at its own place.
    const qsizetype common = std::min(m_rows.size(), next.size());
    qsizetype unmatched = 0;
    for (qsizetype i = 0; i < common; ++i) {
        if (same(m_rows[i], next[i])) {
            m_rows[i].id = next[i].id;
            adopted[std::size_t(i)] = claimed[std::size_t(i)] = true;
        } else {
            ++unmatched;
        }
    }
    if (unmatched > 0 || m_rows.size() != next.size()) {
        QMultiHash<QStringView, qsizetype> byLine;
        for (qsizetype i = next.size() - 1; i >= 0; --i) {
            if (!claimed[std::size_t(i)] && next[i].raw)
                byLine.insert(QStringView(*next[i].raw), i);
        }
        for (qsizetype row = 0; row < m_rows.size() && !byLine.isEmpty(); ++row) {
            if (adopted[std::size_t(row)] || !m_rows[row].raw)
                continue;
            const auto match = byLine.find(QStringView(*m_rows[row].raw));
            if (match == byLine.end())
                continue;
            m_rows[row].id = next[match.value()].id;
            adopted[std::size_t(row)] = true;
            byLine.erase(match);
        }
    }

    bool any = false;
    for (qsizetype first = 0; first < m_rows.size(); ++first) {
        if (!adopted[std::size_t(first)])
            continue;
        qsizetype last = first;
        while (last + 1 < m_rows.size() && adopted[std::size_t(last + 1)])
            ++last;
        emit dataChanged(index(int(first)), index(int(last)), {EntryIdRole});
        any = true;
        first = last;
    }
    return any;
}

void EntryListModel::replaceAll(const QList<HostEntry> &next)
{
    if (m_rows.isEmpty() && next.isEmpty())
        return;
    if (m_rows.isEmpty()) {
        beginInsertRows({}, 0, int(next.size()) - 1);
        m_rows = next;
        endInsertRows();
    } else if (next.isEmpty()) {
        beginRemoveRows({}, 0, int(m_rows.size()) - 1);
        m_rows.clear();
        endRemoveRows();
    } else {
        beginResetModel();
        m_rows = next;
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
            m_rows.insert(at, end - t, HostEntry());
            for (qsizetype i = t; i < end; ++i)
                m_rows[at + (i - t)] = next[i];
            endInsertRows();
            cursor = at + (end - t) - 1;
            t = end - 1;
        }
    }
}

// The rows now stand in the new order. Announces runs of rows whose shown fields changed, then takes over
// the new entries whole.
void EntryListModel::refreshChanged(QList<HostEntry> &next)
{
    Q_ASSERT(m_rows.size() == next.size());
    const auto shownAlike = [](const HostEntry &a, const HostEntry &b) {
        return a.id == b.id && a.isEnabled == b.isEnabled && a.ip == b.ip && a.hostnames == b.hostnames;
    };
    for (qsizetype first = 0; first < m_rows.size(); ++first) {
        if (shownAlike(m_rows[first], next[first]))
            continue;
        qsizetype last = first;
        while (last + 1 < m_rows.size() && !shownAlike(m_rows[last + 1], next[last + 1]))
            ++last;
        for (qsizetype i = first; i <= last; ++i)
            m_rows[i] = next[i];
        emit dataChanged(index(int(first)), index(int(last)));
        first = last;
    }
    m_rows = std::move(next);
}
