// SPDX-License-Identifier: GPL-3.0-or-later
#include "apply/ApplyMessages.h"
#include "apply/Backups.h"
#include "apply/PrivilegedWriter.h"
#include "model/HostsStore.h"

QString HostsStore::backupsFolder() const
{
    return m_environment.backupsFolder.isEmpty() ? defaultBackupsFolder() : m_environment.backupsFolder;
}

QDateTime HostsStore::now() const
{
    return m_environment.clock ? m_environment.clock() : QDateTime::currentDateTime();
}

void HostsStore::apply()
{
    const QString text = serialized();
    if (text == m_baseline || m_isApplying)
        return;

    // Exact comparison: any change by another program, even to a canonically equivalent text, stops the
    // write, since writing would silently undo it.
    const std::optional<QString> onDisk = readHostsFile(m_loadedDiskText);
    if (!onDisk || *onDisk != m_loadedDiskText) {
        setConflict(true);
        setLastError(ApplyMessages::changedByAnotherApp());
        return;
    }

    setApplying(true);
    setLastError(std::nullopt);

    // A text the writer refuses is refused before the backup: nothing is copied, nothing rotated away.
    if (std::optional<PrivilegedWriter::WriteError> refused = PrivilegedWriter::refusal(text)) {
        endApply(std::move(refused->message));
        return;
    }
    if (std::optional<QString> backupError = backupCurrentFile(m_environment.hostsPath, backupsFolder(), now())) {
        endApply(std::move(backupError));
        return;
    }

    PrivilegedWriter::TimeLimits limits;
    limits.authentication = m_environment.authenticationTimeLimit.value_or(limits.authentication);
    limits.write = m_environment.writeTimeLimit.value_or(limits.write);
    // The writer compares the file with what was loaded once more, under root, just before replacing it:
    // that covers the time the authentication dialog was open. Edits made meanwhile are kept over the reload.
    m_editsSinceWrite.emplace(m_document);
    PrivilegedWriter::writeHostsFile(
        m_loadedDiskText, text, this,
        [this](std::optional<PrivilegedWriter::Failure> failure) {
            if (!failure) {
                reloadAfterWrite();
                endApply(std::nullopt);
            } else if (std::holds_alternative<PrivilegedWriter::Dismissed>(*failure)) {
                endApply(std::nullopt);
            } else {
                endApply(PrivilegedWriter::message(*failure));
            }
        },
        m_environment.writeCommand, limits);
}

void HostsStore::endApply(std::optional<QString> failureMessage)
{
    m_editsSinceWrite.reset();
    if (failureMessage)
        setLastError(std::move(failureMessage));
    setApplying(false);
    if (std::exchange(m_changeNoticedDuringWrite, false))
        noticeFileChange();
}
