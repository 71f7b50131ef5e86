// SPDX-License-Identifier: GPL-3.0-or-later
#include "apply/BackupList.h"

#include "apply/Backups.h"
#include "model/HostsParser.h"
#include "model/Utf8File.h"

#include <QDir>

#include <algorithm>
#include <functional>

// Turns a folder's files into backup entries, newest first, reading each one whole to count its
// mappings. A file that cannot be read as UTF-8 stays in the list without a count, and a name
// without a valid time stays with an invalid date.
QList<BackupFile> listBackups(const QString &folderPath)
{
    const QDir folder(folderPath);
    QStringList names = folder.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort);
    names.removeIf([](const QString &name) { return !name.startsWith(backupNamePrefix); });
    // Text order is time order because the format runs from year to second in fixed widths. A name
    // like "hosts_old" sorts before the dated ones, as letters rank above digits.
    std::stable_sort(names.begin(), names.end(), std::greater<>());

    QList<BackupFile> backups;
    backups.reserve(names.size());
    for (const QString &name : std::as_const(names)) {
        BackupFile backup{folder.filePath(name),
                          name,
                          QDateTime::fromString(name.sliced(backupNamePrefix.size()), backupTimeFormat),
                          {}};
        if (const std::optional<QString> text = readUtf8File(backup.path))
            backup.mappingCount = countMappings(*text);
        backups.append(std::move(backup));
    }
    return backups;
}

int countMappings(QStringView text)
{
    int count = 0;
    for (qsizetype start = 0;;) {
        const qsizetype feed = text.indexOf(u'\n', start);
        // For "a\nb" the slices are "a" (feed 1) and "b" (feed -1, so up to the end).
        if (HostsParser::splitEntry(text.sliced(start, (feed < 0 ? text.size() : feed) - start)))
            ++count;
        if (feed < 0)
            return count;
        start = feed + 1;
    }
}
