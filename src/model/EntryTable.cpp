// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/EntryTable.h"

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
    return true;
}

const HostEntry *EntryTable::Cursor::find(const QUuid &id)
{
    const QList<HostEntry> &entries = m_table.m_entries;
    if (m_next < entries.size() && entries[m_next].id == id)
        return &entries[m_next++];
    // Not the next one: a removed mapping's dangling line, or an id out of sequence.
    const qsizetype index = m_table.indexOf(id);
    if (index < 0)
        return nullptr;
    m_next = index + 1;
    return &entries[index];
}
