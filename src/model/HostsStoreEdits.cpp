// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/HostsStore.h"

void HostsStore::resortIfLocaleChanged()
{
    if (!m_document.customOrderIsStale())
        return;
    m_document.customOrder();
    emit documentReplaced(m_document);
}

void HostsStore::noteEditDuringWrite(const QUuid &id)
{
    if (!m_editsSinceWrite)
        return;
    if (const std::optional<HostsDocument::Slot> slot = m_document.find(id))
        m_editsSinceWrite->beforeEdit(m_document, *slot);
}

void HostsStore::toggle(const QUuid &id)
{
    resortIfLocaleChanged();
    noteEditDuringWrite(id);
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
    noteEditDuringWrite(id);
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
    const QUuid id = m_document.id(HostsDocument::Slot(m_document.slotCount() - 1));
    emit entriesChanged();
    emit orderChanged();
    emit linesChanged();
    emit entryInserted(change->list, id, int(change->to));
    emit documentChanged();
    return true;
}

void HostsStore::reloadKeepingEdits()
{
    if (m_isApplying)
        return;
    std::optional<QByteArray> text = readHostsFile(m_loadedDiskText);
    if (!text) {
        setLastError(tr("Could not read /etc/hosts"));
        return;
    }
    // A backup staged replaces the whole file whatever it holds now: it stays, measured against the new text.
    if (!m_document.text().isSharedWith(m_loadedDiskText) && m_document.text() != m_loadedDiskText) {
        setLoadedDiskText(*text);
        setBaseline(HostsDocument::parse(std::move(*text)).value_or(HostsDocument()).serializedUtf8());
        m_baselineIsParsedText = false;
        setConflict(false);
        setLastError(std::nullopt);
        emit documentChanged();
        return;
    }
    const QList<StagedEdit> edits = StagedEdits::sinceParsed(m_document);
    if (!reloadWith(std::move(*text), edits))
        setLastError(tr("Could not read /etc/hosts"));
}

// Without a catalogue of its own, English takes its singular and plural from two texts; other languages give
// the forms of each count in both.
QString HostsStore::keptEditsMessage(qsizetype total, const StagedEdits::Outcome &outcome)
{
    const int others = int(outcome.dropped.size() - 1);
    const QString which =
        others == 0 ? tr("%1 was changed by another program.").arg(outcome.dropped.front())
        : others == 1
            ? tr("%1 and %n other were changed by another program.", "", others).arg(outcome.dropped.front())
            : tr("%1 and %n others were changed by another program.", "", others).arg(outcome.dropped.front());
    const QString kept =
        total == 1 ? tr("%1 of %n change kept; %2", "", int(total)) : tr("%1 of %n changes kept; %2", "", int(total));
    return kept.arg(outcome.kept).arg(which);
}

void HostsStore::noticeFileChange()
{
    // The write's own change, or another program's: seen to once the write has ended.
    if (m_isApplying) {
        m_changeNoticedDuringWrite = true;
        return;
    }
    // Read unchanged, the file hands back the loaded text itself.
    std::optional<QByteArray> text = readHostsFile(m_loadedDiskText);
    if (text && text->isSharedWith(m_loadedDiskText))
        return;
    // A store whose first load failed has nothing staged, though its empty model writes a line feed.
    if (m_document.lineCount() == 0 || !hasUnsavedChanges()) {
        if (!text || !reloadWith(std::move(*text), {}))
            setLastError(tr("Could not read /etc/hosts"));
    } else if (!m_hasConflict) {
        reportConflict();
    }
}
