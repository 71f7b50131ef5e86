// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/HostsStore.h"

// Applies edits to m_document and announces them. Each edit first brings a stale custom order up
// to date, then changes the document, and emits signals only when a change came back, with
// documentChanged last.
void HostsStore::resortIfLocaleChanged()
{
    if (!m_document.customOrderIsStale())
        return;
    m_document.customOrder();
    emit documentReplaced(m_document);
}

void HostsStore::toggle(const QUuid &id)
{
    // Runs before the change, so the row numbers emitted below belong to the order listeners
    // received through documentReplaced.
    resortIfLocaleChanged();
    const std::optional<HostsDocument::RowChange> change = m_document.toggle(id);
    if (!change)
        return;
    emit entriesChanged();
    emit entryMoved(change->list, id, int(change->from), int(change->to));
    emit documentChanged();
}

void HostsStore::remove(const QUuid &id)
{
    resortIfLocaleChanged();
    const std::optional<HostsDocument::RowChange> change = m_document.remove(id);
    if (!change)
        return;
    m_order.reset();
    emit entriesChanged();
    emit orderChanged();
    emit entryRemoved(change->list, id, int(change->from));
    emit documentChanged();
}

QList<bool> HostsStore::refusedByAdd(const QStringList &hostnames) const
{
    return m_document.refusedByAdd(hostnames);
}

bool HostsStore::add(const QString &ip, const QStringList &hostnames)
{
    resortIfLocaleChanged();
    const std::optional<HostsDocument::RowChange> change = m_document.add(ip, hostnames);
    if (!change)
        return false;
    m_order.reset();
    m_lines.reset();
    // Reads the new entry from the last slot: with 5 slots after the add, slot 4. Its row,
    // change->to, is separate.
    const QUuid id = m_document.id(HostsDocument::Slot(m_document.slotCount() - 1));
    emit entriesChanged();
    emit orderChanged();
    emit linesChanged();
    emit entryInserted(change->list, id, int(change->to));
    emit documentChanged();
    return true;
}
