// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/HostsStore.h"

#include "model/TextRules.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QLocale>

#include <algorithm>
#include <vector>

namespace {

QStringView firstHostname(const HostEntry &entry)
{
    return entry.hostnames.isEmpty() ? QStringView() : QStringView(entry.hostnames.front());
}

// The display order of custom entries: enabled before disabled, then by first hostname under the user's
// locale ignoring case, then by address in scalar order; a stable sort keeps file order for the rest.
QList<HostEntry> sortedForDisplay(const QList<const HostEntry *> &entries)
{
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);

    // Sort keys order exactly as the collator compares, and are much cheaper to compare repeatedly.
    struct Item {
        const HostEntry *entry;
        QCollatorSortKey key;
    };
    std::vector<Item> items;
    items.reserve(entries.size());
    for (const HostEntry *entry : entries)
        items.push_back({entry, collator.sortKey(firstHostname(*entry).toString())});

    std::stable_sort(items.begin(), items.end(), [](const Item &a, const Item &b) {
        if (a.entry->isEnabled != b.entry->isEnabled)
            return a.entry->isEnabled;
        if (const int byName = a.key.compare(b.key); byName != 0)
            return byName < 0;
        return compareByScalars(a.entry->ip, b.entry->ip) < 0;
    });

    QList<HostEntry> sorted;
    sorted.reserve(qsizetype(items.size()));
    for (const Item &item : items)
        sorted.append(*item.entry);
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
    EntryTable::Cursor cursor(m_entries);
    for (const QUuid &id : m_order) {
        const HostEntry *entry = cursor.find(id);
        if (entry && !entry->isSystem())
            custom.append(entry);
    }
    return sortedForDisplay(custom);
}

QList<HostEntry> HostsStore::systemEntries() const
{
    QList<HostEntry> system = orderedEntries();
    system.removeIf([](const HostEntry &entry) { return !entry.isSystem(); });
    return system;
}

// The counts need no sorting: they walk order and entries directly and give what counting the lists would.
namespace {
template<typename Predicate>
int countEntries(const QList<QUuid> &order, const HostsStore::EntryTable &entries, Predicate matches)
{
    int count = 0;
    EntryTable::Cursor cursor(entries);
    for (const QUuid &id : order) {
        const HostEntry *entry = cursor.find(id);
        if (entry && matches(*entry))
            ++count;
    }
    return count;
}
} // namespace

int HostsStore::activeCustomCount() const
{
    return countEntries(m_order, m_entries, [](const HostEntry &e) { return e.isEnabled && !e.isSystem(); });
}

int HostsStore::customCount() const
{
    return countEntries(m_order, m_entries, [](const HostEntry &e) { return !e.isSystem(); });
}

int HostsStore::systemCount() const
{
    return countEntries(m_order, m_entries, [](const HostEntry &e) { return e.isSystem(); });
}
