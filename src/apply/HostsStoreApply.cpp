// SPDX-License-Identifier: GPL-3.0-or-later
#include "apply/Backups.h"
#include "apply/PrivilegedWriter.h"
#include "model/HostsStore.h"

namespace {

const QString changedByAnotherApp = QStringLiteral("The hosts file was changed by another app. Choose Refresh from "
                                                   "the menu to load the latest version, then apply again.");

bool isCancelledAuthentication(const PrivilegedWriter::Failure &failure)
{
    const auto *error = std::get_if<PrivilegedWriter::WriteError>(&failure);
    return error && error->message.contains(u"-128");
}

} // namespace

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
    const std::optional<QString> onDisk = readHostsFile();
    if (!onDisk || *onDisk != m_loadedDiskText) {
        setLastError(changedByAnotherApp);
        return;
    }

    setApplying(true);
    setLastError(std::nullopt);

    if (std::optional<QString> backupError = backupCurrentFile(m_environment.hostsPath, backupsFolder(), now())) {
        endApply(std::move(backupError));
        return;
    }

    PrivilegedWriter::writeHostsFile(
        text, this,
        [this](std::optional<PrivilegedWriter::Failure> failure) {
            if (!failure) {
                load();
                endApply(std::nullopt);
            } else if (isCancelledAuthentication(*failure)) {
                endApply(std::nullopt);
            } else {
                endApply(PrivilegedWriter::message(*failure));
            }
        },
        m_environment.writeCommand);
}

void HostsStore::endApply(std::optional<QString> failureMessage)
{
    if (failureMessage)
        setLastError(std::move(failureMessage));
    setApplying(false);
}
