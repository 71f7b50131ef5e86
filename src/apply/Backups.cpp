// SPDX-License-Identifier: GPL-3.0-or-later
#include "apply/Backups.h"

#include "apply/BackupList.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <functional>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The backups in the folder by name, newest first; none when it cannot be listed.
QStringList backupsNewestFirst(const QDir &folder)
{
    QStringList names =
        folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    names.removeIf([](const QString &name) { return !name.startsWith(backupNamePrefix); });
    std::stable_sort(names.begin(), names.end(), std::greater<>());
    return names;
}

// Keeps the newest backups by name and the one just made, wherever its name sorts (after the clock was
// set back it sorts last, and deleting it would leave the write without a backup).
void pruneBackups(const QDir &folder, const QString &fresh)
{
    QStringList names = backupsNewestFirst(folder);
    names.removeOne(fresh);
    for (qsizetype i = backupsKept - 1; i < names.size(); ++i)
        QFile::remove(folder.filePath(names[i]));
}

std::optional<QByteArray> contentOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

// A copy counts as made once it is on disk, its name included: a power cut right after the write that
// follows must not take the backup with it.
std::optional<QString> syncToDisk(const QString &path, const QString &folder)
{
    const int file = open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (file < 0 || fsync(file) != 0) {
        const int error = errno;
        if (file >= 0)
            close(file);
        return qt_error_string(error);
    }
    close(file);
    const int directory = open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory >= 0) {
        // Some file systems cannot sync a folder; the copy's own data is safe all the same.
        fsync(directory);
        close(directory);
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> backupCurrentFile(const QString &hostsPath, const QString &folderPath, const QDateTime &now)
{
    if (folderPath.isEmpty())
        return QCoreApplication::translate("Backups",
                                           "The backup could not be made: there is no folder for this user's data.");
    if (!QDir().mkpath(folderPath))
        return QCoreApplication::translate("Backups",
                                           "The backup could not be made: the folder %1 could not be created.")
            .arg(folderPath);

    const QDir folder(folderPath);
    // A file already kept as the newest backup is not copied again: refused and cancelled applies would
    // otherwise rotate the older history away one identical copy at a time.
    if (const QStringList kept = backupsNewestFirst(folder); !kept.isEmpty()) {
        // Only a regular file, read no further than the current file's size: the newest name may be a FIFO
        // or a link to a device, which must not stall the apply.
        const std::optional<QByteArray> current = contentOf(hostsPath);
        if (current && current == regularFileBytes(folder.filePath(kept.first()), current->size()))
            return std::nullopt;
    }

    const QString name = backupNamePrefix.toString() + now.toString(backupTimeFormat);
    QFile source(hostsPath);
    if (!source.copy(folder.filePath(name)))
        return QCoreApplication::translate("Backups", "The backup %1 could not be made: %2.")
            .arg(folder.filePath(name), source.errorString());

    if (const std::optional<QString> error = syncToDisk(folder.filePath(name), folderPath)) {
        QFile::remove(folder.filePath(name));
        return QCoreApplication::translate("Backups", "The backup %1 could not be made: %2.")
            .arg(folder.filePath(name), *error);
    }
    pruneBackups(folder, name);
    return std::nullopt;
}
