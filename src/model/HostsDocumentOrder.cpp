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

// Under the C locale Qt's collation compares the UTF-8 bytes of the texts (its sort keys are the text's
// UTF-8, compared as C strings), and here of the case-folded names. Names read from the file are ASCII, where
// folding is lower-casing; so the ranks can come from sorting the folded bytes themselves, kept in one
// buffer and compared by their first 16 bytes before the rest: about 15 times faster than through Qt's sort
// keys, which are two allocations each and a chase of two pointers at every comparison (1.8 s for
// 1,000,000 names). This relies on QCollator's documented C-locale behaviour ("compares by code point",
// case-folded first as above); any other locale takes the sort keys.
class FoldedNames {
public:
    explicit FoldedNames(size_t count)
    {
        m_spans.reserve(count);
        m_bytes.reserve(qsizetype(count) * 16);
    }

    void add(QStringView name)
    {
        const qsizetype start = m_bytes.size();
        bool ascii = true;
        for (QChar c : name)
            ascii = ascii && c.unicode() < 0x80;
        if (ascii) {
            for (QChar c : name) {
                const char16_t u = c.unicode();
                m_bytes.append(char(u >= u'A' && u <= u'Z' ? u + (u'a' - u'A') : u));
            }
        } else {
            m_bytes.append(name.toString().toCaseFolded().toUtf8());
        }
        m_spans.push_back({quint32(start), quint32(m_bytes.size() - start)});
    }

    // The ranks of the names in the order they were added.
    std::vector<quint32> ranks() const
    {
        struct Item {
            quint64 head;
            quint64 next;
            quint32 index;
        };
        const auto prefix = [&](size_t index, size_t from) {
            quint64 value = 0;
            const Span span = m_spans[index];
            for (size_t i = 0; i < 8; ++i) {
                const size_t at = from + i;
                value = (value << 8) | (at < span.length ? quint8(m_bytes[qsizetype(span.start + at)]) : 0);
            }
            return value;
        };
        std::vector<Item> items(m_spans.size());
        for (size_t i = 0; i < m_spans.size(); ++i)
            items[i] = Item{prefix(i, 0), prefix(i, 8), quint32(i)};
        const auto compareRest = [&](quint32 a, quint32 b) {
            const Span x = m_spans[a];
            const Span y = m_spans[b];
            const QByteArrayView xs(m_bytes.constData() + x.start, x.length);
            const QByteArrayView ys(m_bytes.constData() + y.start, y.length);
            return xs.compare(ys);
        };
        const auto before = [&](const Item &a, const Item &b) {
            if (a.head != b.head)
                return a.head < b.head;
            if (a.next != b.next)
                return a.next < b.next;
            return compareRest(a.index, b.index) < 0;
        };
        std::sort(items.begin(), items.end(), before);

        std::vector<quint32> ranks(m_spans.size());
        quint32 rank = 0;
        for (size_t i = 0; i < items.size(); ++i) {
            if (i > 0 && before(items[i - 1], items[i]))
                ++rank;
            ranks[items[i].index] = rank;
        }
        return ranks;
    }

private:
    struct Span {
        quint32 start;
        quint32 length;
    };
    QByteArray m_bytes;
    std::vector<Span> m_spans;
};

} // namespace

// Ranks of every entry's first hostname: ranks compare exactly as the collator compares the names, equal names
// share a rank. Sorting a large list by them is many times cheaper than by collation keys, and they depend on
// nothing but the names and the locale, so edits keep them.
void HostsDocument::rankAll(const QLocale &locale) const
{
    m_ranked = true;
    m_ranksLocale = locale;
    if (locale.language() == QLocale::C) {
        FoldedNames names(m_records.size());
        for (Slot slot = 0; slot < Slot(m_records.size()); ++slot)
            names.add(firstHostname(slot));
        const std::vector<quint32> ranks = names.ranks();
        for (Slot slot = 0; slot < Slot(m_records.size()); ++slot)
            m_records[slot].rank = ranks[slot];
        return;
    }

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
