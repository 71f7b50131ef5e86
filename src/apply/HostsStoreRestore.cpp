// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/HostsStore.h"
#include "model/Utf8File.h"

void HostsStore::restoreBackup(const QString &path)
{
    const std::optional<QString> text = readUtf8File(path);
    if (!text) {
        setLastError(QStringLiteral("Could not read the backup."));
        return;
    }
    setModelFrom(*text);
    setLastError(std::nullopt);
    emit documentChanged();
}
