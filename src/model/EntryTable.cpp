// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/EntryTable.h"

#include <QCollator>
#include <QCollatorSortKey>

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

QString firstName(const HostEntry &entry)
{
    return entry.hostnames.isEmpty() ? QString() : entry.hostnames.front();
}

QCollator rankCollator(const QLocale &locale)
{
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

// Qt's sort keys for the C locale are the text's own bytes whatever the case sensitivity (its compare() does
// ignore case there); folding the name first makes those keys ignore case too.
QCollatorSortKey nameKey(const QCollator &collator, const QLocale &locale, const HostEntry &entry)
{
    const QString name = firstName(entry);
    return collator.sortKey(locale.language() == QLocale::C ? name.toCaseFolded() : name);
}

} // namespace

qsizetype EntryTable::indexOf(const QUuid &id) const
{
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].id == id)
            return i;
    }
    return -1;
}

const HostEntry *EntryTable::find(const QUuid &id) const
{
    const qsizetype index = indexOf(id);
    return index < 0 ? nullptr : &m_entries[index];
}

HostEntry EntryTable::value(const QUuid &id) const
{
    const HostEntry *entry = find(id);
    return entry ? *entry : HostEntry{};
}

void EntryTable::append(HostEntry entry)
{
    const bool ranksValid = !m_entries.isEmpty() && m_ranks.size() == m_entries.size();
    m_entries.append(std::move(entry));
    m_systemFlags.clear();
    m_positions.clear();
    if (ranksValid)
        rankLastEntry();
    else
        m_ranks.clear();
}

void EntryTable::keepRanksOf(const EntryTable &previous)
{
    if (previous.m_ranks.size() != previous.m_entries.size() || previous.m_entries.size() != m_entries.size())
        return;
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (firstName(m_entries[i]) != firstName(previous.m_entries[i]))
            return;
    }
    m_ranks = previous.m_ranks;
    m_ranksLocale = previous.m_ranksLocale;
}

// Gives the last entry the rank of its name among the ranked ones: a name already present shares its rank,
// a new one takes its place and every rank from there on moves up by one.
void EntryTable::rankLastEntry()
{
    const QLocale &locale = m_ranksLocale;
    const QCollator collator = rankCollator(locale);
    const qsizetype last = m_entries.size() - 1;

    quint32 rankCount = 0;
    for (qsizetype i = 0; i < last; ++i)
        rankCount = std::max(rankCount, m_ranks[i] + 1);
    // One entry for every rank in use (removals leave gaps), in rank order.
    std::vector<qsizetype> holderOfRank(rankCount, -1);
    for (qsizetype i = 0; i < last; ++i)
        holderOfRank[m_ranks[i]] = i;
    std::vector<qsizetype> holders;
    holders.reserve(rankCount);
    for (qsizetype index : holderOfRank) {
        if (index >= 0)
            holders.push_back(index);
    }

    const QCollatorSortKey key = nameKey(collator, locale, m_entries[last]);
    const auto place =
        std::lower_bound(holders.begin(), holders.end(), key, [&](qsizetype index, const QCollatorSortKey &newKey) {
            return nameKey(collator, locale, m_entries[index]).compare(newKey) < 0;
        });
    quint32 rank = rankCount;
    if (place != holders.end()) {
        rank = m_ranks[*place];
        if (nameKey(collator, locale, m_entries[*place]).compare(key) != 0) {
            for (qsizetype i = 0; i < last; ++i) {
                if (m_ranks[i] >= rank)
                    ++m_ranks[i];
            }
        }
    }
    m_ranks.append(rank);
}

bool EntryTable::setEnabled(const QUuid &id, bool enabled)
{
    const qsizetype index = indexOf(id);
    if (index < 0)
        return false;
    m_entries[index].isEnabled = enabled;
    return true;
}

bool EntryTable::remove(const QUuid &id)
{
    const qsizetype index = indexOf(id);
    if (index < 0)
        return false;
    m_entries.remove(index);
    if (!m_ranks.isEmpty())
        m_ranks.remove(index);
    if (!m_systemFlags.isEmpty())
        m_systemFlags.remove(index);
    m_positions.clear();
    return true;
}

const QList<quint32> &EntryTable::firstNameRanks(const QLocale &locale) const
{
    // Compared as locales: bcp47Name() is "en" for both the C locale and American English, which collate
    // differently.
    if (m_ranks.size() == m_entries.size() && m_ranksLocale == locale)
        return m_ranks;

    const QCollator collator = rankCollator(locale);
    std::vector<QCollatorSortKey> keys;
    keys.reserve(m_entries.size());
    for (const HostEntry &entry : m_entries)
        keys.push_back(nameKey(collator, locale, entry));

    std::vector<qsizetype> byName(m_entries.size());
    std::iota(byName.begin(), byName.end(), 0);
    std::sort(byName.begin(), byName.end(), [&](qsizetype a, qsizetype b) { return keys[a].compare(keys[b]) < 0; });

    m_ranks.resize(m_entries.size());
    quint32 rank = 0;
    for (size_t i = 0; i < byName.size(); ++i) {
        if (i > 0 && keys[byName[i - 1]].compare(keys[byName[i]]) != 0)
            ++rank;
        m_ranks[byName[i]] = rank;
    }
    m_ranksLocale = locale;
    return m_ranks;
}

const QList<bool> &EntryTable::systemFlags() const
{
    if (m_systemFlags.size() != m_entries.size()) {
        m_systemFlags.resize(m_entries.size());
        for (qsizetype i = 0; i < m_entries.size(); ++i)
            m_systemFlags[i] = m_entries[i].isSystem();
    }
    return m_systemFlags;
}

qsizetype EntryTable::indexedPosition(const QUuid &id) const
{
    if (m_positions.isEmpty() && !m_entries.isEmpty()) {
        m_positions.reserve(m_entries.size());
        for (qsizetype i = 0; i < m_entries.size(); ++i)
            m_positions.insert(m_entries[i].id, i);
    }
    return m_positions.value(id, -1);
}

const HostEntry *EntryTable::Cursor::find(const QUuid &id)
{
    const QList<HostEntry> &entries = m_table.m_entries;
    if (m_next < entries.size() && entries[m_next].id == id)
        return &entries[m_next++];
    // Not the next one: a removed mapping's dangling line, or an id out of sequence.
    const qsizetype index = m_table.indexedPosition(id);
    if (index < 0)
        return nullptr;
    m_next = index + 1;
    return &entries[index];
}
