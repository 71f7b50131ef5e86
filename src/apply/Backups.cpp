// SPDX-License-Identifier: GPL-3.0-or-later
#include "apply/Backups.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <algorithm>
#include <functional>

namespace {

// Keeps the newest backups by name and the one just made, wherever its name sorts (after the clock was
// set back it sorts last, and deleting it would leave the write without a backup).
void pruneBackups(const QDir &folder, const QString &fresh)
{
    QStringList names =
        folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    names.removeIf([&](const QString &name) { return !name.startsWith(backupNamePrefix) || name == fresh; });
    std::stable_sort(names.begin(), names.end(), std::greater<>());
    for (qsizetype i = backupsKept - 1; i < names.size(); ++i)
        QFile::remove(folder.filePath(names[i]));
}

} // namespace

QString defaultBackupsFolder()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty())
        return {};
    return data + QStringLiteral("/Vandrell/Backups");
}

std::optional<QString> backupCurrentFile(const QString &hostsPath, const QString &folderPath, const QDateTime &now)
{
    if (folderPath.isEmpty())
        return QStringLiteral("The backup could not be made: there is no folder for this user's data.");
    if (!QDir().mkpath(folderPath))
        return QStringLiteral("The backup could not be made: the folder %1 could not be created.").arg(folderPath);

    const QDir folder(folderPath);
    const QString name = backupNamePrefix.toString() + now.toString(backupTimeFormat);
    QFile source(hostsPath);
    if (!source.copy(folder.filePath(name)))
        return QStringLiteral("The backup %1 could not be made: %2.").arg(folder.filePath(name), source.errorString());

    pruneBackups(folder, name);
    return std::nullopt;
}
