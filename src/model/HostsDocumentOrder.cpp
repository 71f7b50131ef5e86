// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/HostsDocument.h"

#include "model/TextRules.h"

#include <QCollator>
#include <QCollatorSortKey>

#include <algorithm>
#include <numeric>

namespace {

QCollator rankCollator(const QLocale &locale)
{
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

// Qt's sort keys for the C locale are the text's own bytes whatever the case sensitivity (its compare() does
// ignore case there); folding the name first makes those keys ignore case too.
QCollatorSortKey nameKey(const QCollator &collator, const QLocale &locale, QStringView name)
{
    const QString text = name.toString();
    return collator.sortKey(locale.language() == QLocale::C ? text.toCaseFolded() : text);
}

} // namespace

// Ranks of every entry's first hostname: ranks compare exactly as the collator compares the names, equal names
// share a rank. Sorting a large list by them is many times cheaper than by collation keys, and they depend on
// nothing but the names and the locale, so edits keep them.
void HostsDocument::rankAll(const QLocale &locale) const
{
    const QCollator collator = rankCollator(locale);
    std::vector<QCollatorSortKey> keys;
    keys.reserve(m_records.size());
    for (Slot slot = 0; slot < Slot(m_records.size()); ++slot)
        keys.push_back(nameKey(collator, locale, firstHostname(slot)));

    std::vector<Slot> byName(m_records.size());
    std::iota(byName.begin(), byName.end(), Slot(0));
    std::sort(byName.begin(), byName.end(), [&](Slot a, Slot b) { return keys[a].compare(keys[b]) < 0; });

    const std::vector<EntryRecord> &records = m_records;
    quint32 rank = 0;
    for (size_t i = 0; i < byName.size(); ++i) {
        if (i > 0 && keys[byName[i - 1]].compare(keys[byName[i]]) != 0)
            ++rank;
        records[byName[i]].rank = rank;
    }
    m_ranked = true;
    m_ranksLocale = locale;
}

// Gives one entry, not ranked yet, the rank of its name among the ranked ones: a name already present shares
// its rank, a new one takes its place and every rank from there on moves up by one.
void HostsDocument::rankSlot(Slot slot) const
{
    const std::vector<EntryRecord> &records = m_records;
    const QLocale &locale = m_ranksLocale;
    const QCollator collator = rankCollator(locale);

    quint32 rankCount = 0;
    for (const EntryRecord &r : records) {
        if (r.rank != noRank)
            rankCount = std::max(rankCount, r.rank + 1);
    }
    // One holder for every rank in use (edits leave gaps), in rank order.
    std::vector<Slot> holderOfRank(rankCount, noRank);
    for (Slot s = 0; s < Slot(records.size()); ++s) {
        if (records[s].rank != noRank)
            holderOfRank[records[s].rank] = s;
    }
    std::erase(holderOfRank, noRank);

    const QCollatorSortKey key = nameKey(collator, locale, firstHostname(slot));
    const auto place = std::lower_bound(holderOfRank.begin(), holderOfRank.end(), key,
                                        [&](Slot holder, const QCollatorSortKey &newKey) {
                                            return nameKey(collator, locale, firstHostname(holder)).compare(newKey) < 0;
                                        });
    quint32 rank = rankCount;
    if (place != holderOfRank.end()) {
        rank = records[*place].rank;
        if (nameKey(collator, locale, firstHostname(*place)).compare(key) != 0) {
            for (const EntryRecord &r : records) {
                if (r.rank != noRank && r.rank >= rank)
                    ++r.rank;
            }
        }
    }
    records[slot].rank = rank;
}

bool HostsDocument::displaysBefore(Slot a, Slot b) const
{
    const EntryRecord &x = record(a);
    const EntryRecord &y = record(b);
    const bool xEnabled = x.flags & Enabled;
    if (xEnabled != bool(y.flags & Enabled))
        return xEnabled;
    if (x.rank != y.rank)
        return x.rank < y.rank;
    if (const int byAddress = compareByScalars(ip(a), ip(b)); byAddress != 0)
        return byAddress < 0;
    return a < b;
}

// Ranks are dense but for gaps, so a counting sort by state and rank orders the entries in linear time and
// keeps file order among equals; only runs of one name then need the address as a further key.
void HostsDocument::sortCustomOrder() const
{
    std::vector<Slot> custom;
    custom.reserve(size_t(customCount()));
    quint32 rankCount = 0;
    for (Slot slot = 0; slot < Slot(m_records.size()); ++slot) {
        const EntryRecord &r = m_records[slot];
        if (!(r.flags & (Removed | System))) {
            custom.push_back(slot);
            rankCount = std::max(rankCount, r.rank + 1);
        }
    }
    const auto bucketOf = [&](Slot slot) {
        const EntryRecord &r = m_records[slot];
        return size_t(r.flags & Enabled ? r.rank : rankCount + r.rank);
    };
    std::vector<quint32> starts(size_t(rankCount) * 2 + 1, 0);
    for (Slot slot : custom)
        ++starts[bucketOf(slot) + 1];
    for (size_t i = 1; i < starts.size(); ++i)
        starts[i] += starts[i - 1];
    m_customOrder.assign(custom.size(), 0);
    for (Slot slot : custom)
        m_customOrder[starts[bucketOf(slot)]++] = slot;

    for (auto run = m_customOrder.begin(); run != m_customOrder.end();) {
        const auto runEnd =
            std::find_if(run + 1, m_customOrder.end(), [&](Slot slot) { return bucketOf(slot) != bucketOf(*run); });
        if (runEnd - run > 1)
            std::stable_sort(run, runEnd, [&](Slot a, Slot b) { return compareByScalars(ip(a), ip(b)) < 0; });
        run = runEnd;
    }
    m_ordered = true;
}

const std::vector<HostsDocument::Slot> &HostsDocument::customOrder() const
{
    const QLocale locale;
    // Compared as locales: bcp47Name() is "en" for both the C locale and American English, which collate
    // differently.
    if (!m_ranked || m_ranksLocale != locale) {
        rankAll(locale);
        m_ordered = false;
    }
    if (!m_ordered)
        sortCustomOrder();
    return m_customOrder;
}

bool HostsDocument::customOrderIsStale() const
{
    return m_ordered && m_ranksLocale != QLocale();
}

qsizetype HostsDocument::displayRow(Slot slot) const
{
    const auto place = std::lower_bound(m_customOrder.begin(), m_customOrder.end(), slot,
                                        [&](Slot a, Slot b) { return displaysBefore(a, b); });
    Q_ASSERT(place != m_customOrder.end() && *place == slot);
    return place - m_customOrder.begin();
}
