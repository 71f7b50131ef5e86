// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/HostsStore.h"

#include "model/TextRules.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QLocale>

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

QStringView firstHostname(const HostEntry &entry) {
    return entry.hostnames.isEmpty() ? QStringView() : QStringView(entry.hostnames.front());
}

// The display order of custom entries: enabled before disabled, then by first hostname under the user's
// locale ignoring case, then by address in scalar order; a stable sort keeps file order for the rest.
QList<HostEntry> sortedForDisplay(QList<HostEntry> entries) {
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);

    // Sort keys order exactly as the collator compares, and are much cheaper to compare repeatedly.
    std::vector<QCollatorSortKey> keys;
    keys.reserve(entries.size());
    for (const HostEntry &entry : entries)
        keys.push_back(collator.sortKey(firstHostname(entry).toString()));

    std::vector<qsizetype> indices(entries.size());
    std::iota(indices.begin(), indices.end(), 0);
    std::stable_sort(indices.begin(), indices.end(), [&](qsizetype a, qsizetype b) {
        const HostEntry &x = entries[a];
        const HostEntry &y = entries[b];
        if (x.isEnabled != y.isEnabled)
            return x.isEnabled;
        if (const int byName = keys[a].compare(keys[b]); byName != 0)
            return byName < 0;
        return compareByScalars(x.ip, y.ip) < 0;
    });

    QList<HostEntry> sorted;
    sorted.reserve(entries.size());
    for (qsizetype index : indices)
        sorted.append(std::move(entries[index]));
    return sorted;
}

} // namespace

QList<HostEntry> HostsStore::orderedEntries() const {
    QList<HostEntry> list;
    list.reserve(m_order.size());
    for (const QUuid &id : m_order) {
        const auto found = m_entries.constFind(id);
        if (found != m_entries.cend())
            list.append(*found);
    }
    return list;
}

QList<HostEntry> HostsStore::customEntries() const {
    QList<HostEntry> custom = orderedEntries();
    custom.removeIf([](const HostEntry &entry) { return entry.isSystem(); });
    return sortedForDisplay(std::move(custom));
}

QList<HostEntry> HostsStore::systemEntries() const {
    QList<HostEntry> system = orderedEntries();
    system.removeIf([](const HostEntry &entry) { return !entry.isSystem(); });
    return system;
}

// The counts need no sorting: they walk order and entries directly and give what counting the lists would.
namespace {
template<typename Predicate>
int countEntries(const QList<QUuid> &order, const HostsStore::EntryTable &entries, Predicate matches) {
    int count = 0;
    for (const QUuid &id : order) {
        const auto found = entries.constFind(id);
        if (found != entries.cend() && matches(*found))
            ++count;
    }
    return count;
}
} // namespace

int HostsStore::activeCustomCount() const {
    return countEntries(m_order, m_entries, [](const HostEntry &e) { return e.isEnabled && !e.isSystem(); });
}

int HostsStore::customCount() const {
    return countEntries(m_order, m_entries, [](const HostEntry &e) { return !e.isSystem(); });
}

int HostsStore::systemCount() const {
    return countEntries(m_order, m_entries, [](const HostEntry &e) { return e.isSystem(); });
}
