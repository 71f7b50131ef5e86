// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/HostsDocument.h"

#include "model/HostnameKey.h"

#include <algorithm>

// Switches, removes and adds entries while keeping the flags, the edit counts and the sorted
// custom list in step. Switching and removing first take the entry out of the list while its flags
// still match its place, because its row is found by binary search over them. Only then do the
// flags change, and a switched entry is inserted again under its new state. Adding filters the
// hostnames, appends a record and a line, then ranks and inserts the entry, or appends it to the
// system list.
std::optional<HostsDocument::EditedRow> HostsDocument::takeEditableRow(const QUuid &id)
{
    const std::optional<Slot> slot = find(id);
    if (!slot || isSystem(*slot))
        return std::nullopt;
    // Brings ranks and order up to date for the current locale; the binary search in displayRow()
    // relies on both.
    customOrder();
    const qsizetype row = displayRow(*slot);
    m_customOrder.erase(m_customOrder.begin() + row);
    return EditedRow{*slot, row};
}

// The slot must be ranked and absent from the list. The row returned is its final one: moving the
// first of three entries to the end gives 2.
qsizetype HostsDocument::insertInCustomOrder(Slot slot)
{
    const auto place = std::lower_bound(m_customOrder.begin(), m_customOrder.end(), slot,
                                        [&](Slot a, Slot b) { return displaysBefore(a, b); });
    const qsizetype row = place - m_customOrder.begin();
    m_customOrder.insert(place, slot);
    return row;
}

std::optional<HostsDocument::RowChange> HostsDocument::toggle(const QUuid &id)
{
    const std::optional<EditedRow> edited = takeEditableRow(id);
    if (!edited)
        return std::nullopt;

    EntryRecord &r = m_records[edited->slot];
    m_editedUtf8Size -= writtenUtf8Size(edited->slot);
    countEntry(r, -1);
    r.flags ^= Enabled;
    countEntry(r, 1);
    m_editedUtf8Size += writtenUtf8Size(edited->slot);
    if (!(r.flags & Added))
        m_switchedParsed += bool(r.flags & Enabled) != bool(r.flags & OriginalEnabled) ? 1 : -1;

    return RowChange{List::Custom, edited->row, insertInCustomOrder(edited->slot)};
}

std::optional<HostsDocument::RowChange> HostsDocument::remove(const QUuid &id)
{
    const std::optional<EditedRow> edited = takeEditableRow(id);
    if (!edited)
        return std::nullopt;

    EntryRecord &r = m_records[edited->slot];
    // The line and the line feed that parted it from its neighbour.
    m_editedUtf8Size -= writtenUtf8Size(edited->slot) + 1;
    countEntry(r, -1);
    if (r.flags & Added) {
        --m_liveAdded;
    } else {
        ++m_removedParsed;
        if (bool(r.flags & Enabled) != bool(r.flags & OriginalEnabled))
            --m_switchedParsed;
    }
    r.flags |= Removed;
    return RowChange{List::Custom, edited->row, -1};
}

QList<bool> HostsDocument::refusedByAdd(const QStringList &hostnames) const
{
    // A hostname already mapped anywhere in the file, under any address and in any state, is dropped. The
    // known names are not extended while walking, so two new spellings of one name both stay.
    QList<bool> refused;
    refused.reserve(hostnames.size());
    QStringList left;
    for (const QString &name : hostnames) {
        const QString lowered = HostnameKey::lowered(name);
        const bool known = m_hostnames.anyOf(HostnameKey::of(lowered),
                                             [&](Slot slot) { return isLive(slot) && hasHostname(slot, lowered); });
        refused.append(known);
        if (!known)
            left.append(name);
    }
    // What is left would be a system entry, which can be neither switched off nor removed: refused whole.
    if (left.isEmpty() || m_systemNames.isSystemMapping(left))
        refused.fill(true);
    return refused;
}

std::optional<HostsDocument::RowChange> HostsDocument::add(const QString &ip, const QStringList &hostnames)
{
    const QList<bool> refused = refusedByAdd(hostnames);
    QStringList kept;
    for (qsizetype i = 0; i < hostnames.size(); ++i) {
        if (!refused[i])
            kept.append(hostnames[i]);
    }
    if (kept.isEmpty() || m_records.size() >= rawLineBit)
        return std::nullopt;

    // The display order before the new entry joins it, so that it is ranked among the others.
    customOrder();
    const Slot slot = Slot(m_records.size());
    HostEntry entry{id(slot), ip, std::move(kept), std::nullopt, true, std::nullopt, true};
    EntryRecord record;
    record.lineStart = quint32(m_added.size());
    record.flags = quint8(Enabled | OriginalEnabled | Added | (entry.isSystem(m_systemNames) ? System : 0));
    m_added.push_back(std::move(entry));
    m_records.push_back(record);
    m_lines.push_back(slot);
    indexHostnames(slot);
    countEntry(record, 1);
    ++m_liveAdded;
    m_editedUtf8Size += writtenUtf8Size(slot) + 1;

    if (record.flags & System) {
        m_systemSlots.push_back(slot);
        return RowChange{List::System, -1, qsizetype(m_systemSlots.size()) - 1};
    }
    rankSlot(slot);
    return RowChange{List::Custom, -1, insertInCustomOrder(slot)};
}
