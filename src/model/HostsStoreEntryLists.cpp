// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/HostsStore.h"

#include "model/TextRules.h"

#include <QLocale>

#include <algorithm>
#include <vector>

namespace {

// The display order of custom entries: enabled before disabled, then by first hostname under the user's
// locale ignoring case, then by address in scalar order; a stable sort keeps file order for the rest.
QList<HostEntry> sortedForDisplay(const EntryTable &table, const QList<const HostEntry *> &entries)
{
    const QList<quint32> &ranks = table.firstNameRanks(QLocale());
    struct Item {
        const HostEntry *entry;
        quint32 nameRank;
        bool enabled;
    };
    std::vector<Item> items;
    items.reserve(entries.size());
    for (const HostEntry *entry : entries)
        items.push_back({entry, ranks[table.position(entry)], entry->isEnabled});

    // Ranks are dense, so a counting sort by state and rank orders the items in linear time and keeps file
    // order among equals; only runs of one name then need the address as a further key.
    quint32 rankCount = 0;
    for (const Item &item : items)
        rankCount = std::max(rankCount, item.nameRank + 1);
    const auto bucketOf = [rankCount](const Item &item) {
        return size_t(item.enabled ? item.nameRank : rankCount + item.nameRank);
    };
    std::vector<quint32> starts(size_t(rankCount) * 2 + 1, 0);
    for (const Item &item : items)
        ++starts[bucketOf(item) + 1];
    for (size_t i = 1; i < starts.size(); ++i)
        starts[i] += starts[i - 1];
    std::vector<Item> placed(items.size());
    for (const Item &item : items)
        placed[starts[bucketOf(item)]++] = item;
    items = std::move(placed);
    for (auto run = items.begin(); run != items.end();) {
        const auto runEnd = std::find_if(run + 1, items.end(), [&](const Item &item) {
            return item.enabled != run->enabled || item.nameRank != run->nameRank;
        });
        if (runEnd - run > 1) {
            std::stable_sort(run, runEnd, [](const Item &a, const Item &b) {
                return compareByScalars(a.entry->ip, b.entry->ip) < 0;
            });
        }
        run = runEnd;
    }

    // The copies are made in display order, which jumps around the table; fetching each entry, and then its
    // list of hostnames, some steps ahead hides most of the memory latency.
    constexpr size_t entryLead = 16;
    constexpr size_t listLead = 8;
    QList<HostEntry> sorted;
    sorted.reserve(qsizetype(items.size()));
    for (size_t i = 0; i < items.size(); ++i) {
        if (i + entryLead < items.size())
            __builtin_prefetch(items[i + entryLead].entry);
        if (i + listLead < items.size())
            __builtin_prefetch(items[i + listLead].entry->hostnames.constData());
        sorted.append(*items[i].entry);
    }
    return sorted;
}

} // namespace

QList<HostEntry> HostsStore::orderedEntries() const
{
    QList<HostEntry> list;
    list.reserve(m_order.size());
    EntryTable::Cursor cursor(m_entries);
    for (const QUuid &id : m_order) {
        if (const HostEntry *entry = cursor.find(id))
            list.append(*entry);
    }
    return list;
}

QList<HostEntry> HostsStore::customEntries() const
{
    QList<const HostEntry *> custom;
    custom.reserve(m_order.size());
    const QList<bool> &system = m_entries.systemFlags();
    EntryTable::Cursor cursor(m_entries);
    for (const QUuid &id : m_order) {
        const HostEntry *entry = cursor.find(id);
        if (entry && !system[m_entries.position(entry)])
            custom.append(entry);
    }
    return sortedForDisplay(m_entries, custom);
}

QList<HostEntry> HostsStore::systemEntries() const
{
    QList<HostEntry> system;
    const QList<bool> &isSystem = m_entries.systemFlags();
    EntryTable::Cursor cursor(m_entries);
    for (const QUuid &id : m_order) {
        const HostEntry *entry = cursor.find(id);
        if (entry && isSystem[m_entries.position(entry)])
            system.append(*entry);
    }
    return system;
}

// The counts need no sorting: they walk order and entries directly and give what counting the lists would.
namespace {
template<typename Predicate> int countEntries(const QList<QUuid> &order, const EntryTable &entries, Predicate matches)
{
    const QList<bool> &system = entries.systemFlags();
    int count = 0;
    EntryTable::Cursor cursor(entries);
    for (const QUuid &id : order) {
        const HostEntry *entry = cursor.find(id);
        if (entry && matches(*entry, system[entries.position(entry)]))
            ++count;
    }
    return count;
}
} // namespace

int HostsStore::activeCustomCount() const
{
    return countEntries(m_order, m_entries, [](const HostEntry &e, bool system) { return e.isEnabled && !system; });
}

int HostsStore::customCount() const
{
    return countEntries(m_order, m_entries, [](const HostEntry &, bool system) { return !system; });
}

int HostsStore::systemCount() const
{
    return countEntries(m_order, m_entries, [](const HostEntry &, bool system) { return system; });
}
