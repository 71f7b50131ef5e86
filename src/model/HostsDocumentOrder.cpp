// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/HostsDocument.h"

#include "model/TextRules.h"

#include <QCollator>
#include <QCollatorSortKey>

#include <algorithm>
#include <numeric>
#include <optional>
#include <utility>

namespace {

QCollator rankCollator(const QLocale &locale)
{
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

// Qt's sort keys for the C locale are the text's own bytes whatever the case sensitivity (its compare() does
// ignore case there); folding the name first makes those keys ignore case too.
QCollatorSortKey nameKey(const QCollator &collator, const QLocale &locale, QAnyStringView name)
{
    const QString text = name.toString();
    return collator.sortKey(locale.language() == QLocale::C ? text.toCaseFolded() : text);
}

char16_t unitOf(QChar c)
{
    return c.unicode();
}
char16_t unitOf(QLatin1Char c)
{
    return c.unicode();
}
char16_t unitOf(char c)
{
    return static_cast<unsigned char>(c);
}

// The names case-folded into one buffer of bytes and sorted by them: for hostnames as they are written
// (letters, digits, dots and hyphens) the order of most locales' collation, and the order of the C locale's. Names read
// from the file are ASCII, where folding is lower-casing. Comparing by the first 12 bytes, kept beside each name,
// before the rest of the buffer, the sort is many times faster than through Qt's sort keys, two allocations each and a
// chase of two pointers at every comparison. Names follow each other in the buffer, so a name's start is all it keeps
// of its place; what the sort holds is 16 bytes a name, 20 with its start, beside the names' bytes.
class FoldedNames {
public:
    explicit FoldedNames(size_t count)
    {
        m_starts.reserve(count + 1);
        m_bytes.reserve(qsizetype(count) * 16);
    }

    void add(QAnyStringView name)
    {
        m_starts.push_back(quint32(m_bytes.size()));
        const bool ascii = name.visit([this](auto view) {
            for (qsizetype i = 0; i < view.size(); ++i) {
                if (unitOf(view[i]) >= 0x80)
                    return false;
            }
            for (qsizetype i = 0; i < view.size(); ++i) {
                const char16_t u = unitOf(view[i]);
                m_bytes.append(char(u >= u'A' && u <= u'Z' ? u + (u'a' - u'A') : u));
            }
            return true;
        });
        if (!ascii) {
            m_bytes.append(name.toString().toCaseFolded().toUtf8());
        }
    }

    // The indices of the names in the order of their folded bytes.
    std::vector<quint32> sorted()
    {
        m_starts.push_back(quint32(m_bytes.size()));
        const size_t count = m_starts.size() - 1;
        struct Item {
            quint64 head;
            quint32 next;
            quint32 index;
        };
        static_assert(sizeof(Item) == 16);
        std::vector<Item> items(count);
        for (size_t i = 0; i < count; ++i)
            items[i] = Item{prefix(i, 0, 8), quint32(prefix(i, 8, 4)), quint32(i)};
        std::sort(items.begin(), items.end(), [&](const Item &a, const Item &b) {
            if (a.head != b.head)
                return a.head < b.head;
            if (a.next != b.next)
                return a.next < b.next;
            return folded(a.index).compare(folded(b.index)) < 0;
        });
        std::vector<quint32> order(count);
        for (size_t i = 0; i < count; ++i)
            order[i] = items[i].index;
        return order;
    }

    // Valid once sorted() has been called.
    QByteArrayView folded(size_t index) const
    {
        return QByteArrayView(m_bytes.constData() + m_starts[index], m_starts[index + 1] - m_starts[index]);
    }

private:
    // `length` bytes of the folded name from `from` on, as a number that orders as the bytes do; a name that
    // ends first has zeros there, and orders first.
    quint64 prefix(size_t index, size_t from, size_t length) const
    {
        quint64 value = 0;
        const QByteArrayView name = folded(index);
        for (size_t i = from; i < from + length; ++i)
            value = (value << 8) | (qsizetype(i) < name.size() ? quint8(name[qsizetype(i)]) : 0);
        return value;
    }

    QByteArray m_bytes;
    // Where each name starts in m_bytes, and once sorted, where the last one ends.
    std::vector<quint32> m_starts;
};

} // namespace

// Ranks of every entry's first hostname: ranks compare exactly as the collator compares the names, equal names
// share a rank. Sorting a large list by them is many times cheaper than by collation keys, and they depend on
// nothing but the names and the locale, so edits keep them.
void HostsDocument::rankAll(const QLocale &locale) const
{
    m_ranked = true;
    m_ranksLocale = locale;
    FoldedNames names(m_records.size());
    for (Slot slot = 0; slot < Slot(m_records.size()); ++slot)
        names.add(firstHostname(slot));
    const std::vector<quint32> byBytes = names.sorted();
    // The order of the bytes holds when the collator agrees with it at every step: a list whose neighbours
    // are in order is in order. One comparison per name instead of a sort by keys; where the collator
    // disagrees anywhere, the names are sorted by its keys. Under the C locale the bytes' order is taken as
    // it is: Qt's C collation compares the texts' code points (case-insensitively here), which is Qt's
    // behaviour rather than its documented interface; tst_entrylists checks it against the collator. The
    // fallback, should a Qt version order otherwise, is the collator's check as for every other locale, which
    // is slower.
    // The ranks are written as they are found; where the collator disagrees, the sort by keys below writes
    // every one again.
    const bool isC = locale.language() == QLocale::C;
    const QCollator collator = rankCollator(locale);
    quint32 rank = 0;
    bool agrees = true;
    if (!byBytes.empty())
        m_records[byBytes[0]].rank = 0;
    // The collator reads UTF-16: each name is widened into a buffer of its own, used again for the next.
    QString before;
    QString after;
    for (size_t i = 1; i < byBytes.size() && agrees; ++i) {
        const int order = isC ? names.folded(byBytes[i - 1]).compare(names.folded(byBytes[i]))
                              : collator.compare(utf16Of(firstHostname(byBytes[i - 1]), before),
                                                 utf16Of(firstHostname(byBytes[i]), after));
        agrees = order <= 0;
        if (order < 0)
            ++rank;
        m_records[byBytes[i]].rank = rank;
    }
    if (agrees)
        return;

    std::vector<QCollatorSortKey> keys;
    keys.reserve(m_records.size());
    for (Slot slot = 0; slot < Slot(m_records.size()); ++slot)
        keys.push_back(nameKey(collator, locale, firstHostname(slot)));

    std::vector<Slot> byName(m_records.size());
    std::iota(byName.begin(), byName.end(), Slot(0));
    std::sort(byName.begin(), byName.end(), [&](Slot a, Slot b) { return keys[a].compare(keys[b]) < 0; });

    const auto &records = m_records;
    rank = 0;
    for (size_t i = 0; i < byName.size(); ++i) {
        if (i > 0 && keys[byName[i - 1]].compare(keys[byName[i]]) != 0)
            ++rank;
        records[byName[i]].rank = rank;
    }
}

// Gives one entry, not ranked yet and not in the display order, the rank of its name among the names of the
// custom list: an equal name's rank, or one between the ranks of the names around it, moving every rank from
// there on up by one when there is no room. Only the custom list is ever sorted by rank, so only its names
// need to agree; each of its two blocks is sorted by name, which a binary search in each finds in a few
// comparisons instead of a pass over every entry.
void HostsDocument::rankSlot(Slot slot) const
{
    const QLocale &locale = m_ranksLocale;
    const QCollator collator = rankCollator(locale);
    const QCollatorSortKey key = nameKey(collator, locale, firstHostname(slot));
    const auto compareName = [&](Slot other) { return nameKey(collator, locale, firstHostname(other)).compare(key); };

    const auto enabledEnd =
        std::partition_point(m_customOrder.begin(), m_customOrder.end(), [&](Slot other) { return isEnabled(other); });
    std::optional<quint32> below; // the highest rank of a smaller name
    std::optional<quint32> above; // the lowest rank of a name not smaller
    for (const auto &[begin, end] :
         {std::pair(m_customOrder.begin(), enabledEnd), std::pair(enabledEnd, m_customOrder.end())}) {
        const auto place = std::partition_point(begin, end, [&](Slot other) { return compareName(other) < 0; });
        if (place != begin)
            below = std::max(below.value_or(0), record(*(place - 1)).rank);
        if (place == end)
            continue;
        if (compareName(*place) == 0) {
            m_records[slot].rank = record(*place).rank;
            return;
        }
        above = std::min(above.value_or(noRank), record(*place).rank);
    }

    quint32 rank = below ? *below + 1 : 0;
    if (above && rank >= *above) {
        rank = *above;
        for (const EntryRecord &r : m_records) {
            if (r.rank != noRank && r.rank >= rank)
                ++r.rank;
        }
    }
    m_records[slot].rank = rank;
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
