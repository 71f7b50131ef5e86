// SPDX-License-Identifier: GPL-3.0-or-later
#include "apply/ApplyWorkflow.h"

#include "apply/BackupList.h"
#include "apply/Backups.h"
#include "apply/PrivilegedWriter.h"
#include "model/Utf8File.h"

void ApplyWorkflow::attachTo(HostsStore &store)
{
    store.setWorkflow(std::make_unique<ApplyWorkflow>(store));
}

ApplyWorkflow::ApplyWorkflow(HostsStore &store)
    : m_store(store)
{}

QDateTime ApplyWorkflow::now() const
{
    const HostsStoreEnvironment &environment = m_store.environment();
    return environment.clock ? environment.clock() : QDateTime::currentDateTime();
}

void ApplyWorkflow::apply()
{
    if (!m_store.hasUnsavedChanges() || m_store.isApplying())
        return;
    const QString text = m_store.serialized();

    // Exact comparison: any change by another program, even to a canonically equivalent text, stops the
    // write, since writing would silently undo it.
    const HostsStoreEnvironment &environment = m_store.environment();
    const QByteArray &loaded = m_store.loadedDiskUtf8();
    const std::optional<QByteArray> onDisk = readUtf8Bytes(environment.hostsPath, loaded);
    if (!onDisk || *onDisk != loaded) {
        m_store.reportConflict();
        return;
    }

    m_store.beginApply();

    // A text the writer refuses is refused before the backup: nothing is copied, nothing rotated away.
    if (std::optional<PrivilegedWriter::WriteError> refused = PrivilegedWriter::refusal(text)) {
        m_store.endApply(std::move(refused->message));
        return;
    }
    if (std::optional<QString> backupError = backupCurrentFile(environment.hostsPath, m_store.backupsFolder(), now())) {
        m_store.endApply(std::move(backupError));
        return;
    }

    PrivilegedWriter::TimeLimits limits;
    limits.authentication = environment.authenticationTimeLimit.value_or(limits.authentication);
    limits.write = environment.writeTimeLimit.value_or(limits.write);
    // The writer compares the file with what was loaded once more, under root, just before replacing it:
    // that covers the time the authentication dialog was open. Edits made meanwhile are kept over the reload.
    m_store.beginWrite();
    PrivilegedWriter::writeHostsFile(
        loaded, text, this,
        [this](std::optional<PrivilegedWriter::Failure> failure) {
            if (!failure) {
                m_store.reloadAfterWrite();
                m_store.endApply(std::nullopt);
            } else if (std::holds_alternative<PrivilegedWriter::Dismissed>(*failure)) {
                m_store.endApply(std::nullopt);
            } else {
                m_store.endApply(PrivilegedWriter::message(*failure));
            }
        },
        environment.writeCommand, limits);
}

std::optional<QString> ApplyWorkflow::backupText(const QString &path) const
{
    // Read as the listing reads it: only a regular file no larger than the write allows, and no text the
    // write would refuse, so that nothing is staged that cannot be applied.
    return readBackup(path).text;
}
