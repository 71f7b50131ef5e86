// SPDX-License-Identifier: GPL-3.0-or-later
#include "apply/BackupList.h"
#include "model/HostsStore.h"

void HostsStore::restoreBackup(const QString &path)
{
    // Read as the listing reads it: only a regular file no larger than the write allows, and no text the
    // write would refuse, so that nothing is staged that cannot be applied.
    std::optional<QString> text = readBackup(path).text;
    std::optional<HostsDocument> previous;
    if (text)
        previous = setModelFrom(std::move(*text));
    if (!previous) {
        setLastError(tr("Could not read the backup."));
        return;
    }
    setLastError(std::nullopt);
    emit documentReplaced(*previous);
    emit documentChanged();
}
