// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/EntryTable.h"

#include <QCollator>
#include <QCollatorSortKey>

#include <algorithm>
#include <numeric>
#include <vector>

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
    m_entries.append(std::move(entry));
    m_ranks.clear();
    m_systemFlags.clear();
    m_positions.clear();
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
    const QString localeName = locale.bcp47Name();
    if (m_ranks.size() == m_entries.size() && m_ranksLocale == localeName)
        return m_ranks;

    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<QCollatorSortKey> keys;
    keys.reserve(m_entries.size());
    for (const HostEntry &entry : m_entries)
        keys.push_back(collator.sortKey(entry.hostnames.isEmpty() ? QString() : entry.hostnames.front()));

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
    m_ranksLocale = localeName;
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
