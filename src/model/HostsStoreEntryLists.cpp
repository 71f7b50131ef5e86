// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/HostsStore.h"

// Copies entries out of the document by slot: the full list walks the slot numbers, while the
// custom and system lists follow slot sequences the document supplies. The counts come straight
// from the document, so no list is built for them.
QList<HostEntry> HostsStore::orderedEntries() const
{
    QList<HostEntry> list;
    list.reserve(m_document.entryCount());
    for (HostsDocument::Slot slot = 0; slot < HostsDocument::Slot(m_document.slotCount()); ++slot) {
        // A slot below slotCount() may hold no live entry: with slots 0 to 2 and slot 1 not live,
        // the list gets 0 and 2.
        if (m_document.isLive(slot))
            list.append(m_document.entry(slot));
    }
    return list;
}

QList<HostEntry> HostsStore::customEntries() const
{
    const std::vector<HostsDocument::Slot> &order = m_document.customOrder();
    QList<HostEntry> list;
    list.reserve(qsizetype(order.size()));
    for (HostsDocument::Slot slot : order)
        list.append(m_document.entry(slot));
    return list;
}

QList<HostEntry> HostsStore::systemEntries() const
{
    QList<HostEntry> list;
    for (HostsDocument::Slot slot : m_document.systemSlots())
        list.append(m_document.entry(slot));
    return list;
}

int HostsStore::activeCustomCount() const
{
    return m_document.activeCustomCount();
}

int HostsStore::customCount() const
{
    return m_document.customCount();
}

int HostsStore::systemCount() const
{
    return m_document.systemCount();
}
