// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// One backup in the backups folder, as the restore menu lists it.
struct BackupFile {
    QString path;
    QString name;
    // The local date and time its name gives; invalid for a name copied in by hand that gives none.
    QDateTime takenAt;
    // Its number of mappings; nothing when it cannot be read as UTF-8.
    std::optional<int> mappingCount;
};

// The backups in `folder` (the entries whose names begin with "hosts_"), newest first by name, the order
// that decides which ones are kept. An empty list when the folder is missing or unreadable.
QList<BackupFile> listBackups(const QString &folder);

// The number of lines of `text` that are mappings.
int countMappings(QStringView text);
