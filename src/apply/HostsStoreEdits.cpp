// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/EntryId.h"
#include "model/HostsStore.h"

namespace {

// Whether `name`, lower-cased, equals `lowered`. ASCII names, by far the common case, compare without the
// allocation of toLower().
bool lowercasedEquals(const QString &name, const QString &lowered)
{
    for (QChar c : name) {
        if (c.unicode() >= 0x80)
            return name.toLower() == lowered;
    }
    if (name.size() != lowered.size())
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        char16_t c = name[i].unicode();
        if (c >= u'A' && c <= u'Z')
            c = char16_t(c + (u'a' - u'A'));
        if (c != lowered[i].unicode())
            return false;
    }
    return true;
}

} // namespace

void HostsStore::toggle(const QUuid &id)
{
    const HostEntry *entry = m_entries.find(id);
    if (!entry || entry->isSystem())
        return;
    // Moved out and back rather than copied: one assignment of the table without a copy of it.
    EntryTable entries = std::move(m_entries);
    entries.setEnabled(id, !entry->isEnabled);
    setEntries(std::move(entries));
    emit documentChanged();
}

void HostsStore::remove(const QUuid &id)
{
    const HostEntry *entry = m_entries.find(id);
    if (!entry || entry->isSystem())
        return;
    EntryTable entries = std::move(m_entries);
    entries.remove(id);
    setEntries(std::move(entries));
    QList<QUuid> order = std::move(m_order);
    order.removeAll(id);
    setOrder(std::move(order));
    emit documentChanged();
}

bool HostsStore::add(const QString &ip, const QStringList &hostnames)
{
    // A hostname already mapped anywhere in the file, under any address and in any state, is dropped. The
    // known names are not extended while walking, so two new spellings of one name both stay.
    QStringList lowered;
    lowered.reserve(hostnames.size());
    for (const QString &name : hostnames)
        lowered.append(name.toLower());
    QList<bool> known(hostnames.size(), false);
    EntryTable::Cursor cursor(m_entries);
    for (const QUuid &entryId : m_order) {
        const HostEntry *entry = cursor.find(entryId);
        if (!entry)
            continue;
        for (const QString &existing : entry->hostnames) {
            for (qsizetype i = 0; i < lowered.size(); ++i) {
                if (!known[i] && lowercasedEquals(existing, lowered[i]))
                    known[i] = true;
            }
        }
    }

    QStringList kept;
    for (qsizetype i = 0; i < hostnames.size(); ++i) {
        if (!known[i])
            kept.append(hostnames[i]);
    }
    if (kept.isEmpty())
        return false;

    const QUuid id = makeEntryId();
    EntryTable entries = std::move(m_entries);
    entries.append(HostEntry{id, ip, std::move(kept), std::nullopt, true, std::nullopt, true});
    setEntries(std::move(entries));
    QList<QUuid> order = std::move(m_order);
    order.append(id);
    setOrder(std::move(order));
    QList<Line> lines = std::move(m_lines);
    lines.append(Line::entry(id));
    setLines(std::move(lines));
    emit documentChanged();
    return true;
}
