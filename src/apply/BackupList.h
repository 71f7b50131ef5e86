// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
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
    // Its number of mappings; nothing when a restore would refuse it (see readBackup).
    std::optional<int> mappingCount;
    // Larger than the hosts file may be written, so never read whole.
    bool tooLarge = false;
};

// The bytes of the regular file at `path`, or nothing when it is none (a link is not followed, a FIFO or a
// device never opened, nor waited for), cannot be read, or holds more than `limit` bytes, of which no more
// than one beyond `limit` is read.
std::optional<QByteArray> regularFileBytes(const QString &path, qint64 limit);

// A backup as a restore reads it.
struct BackupContent {
    // False for anything but a regular file: a link, a folder, a FIFO, a device. Such entries are no backups.
    bool regularFile = false;
    bool tooLarge = false;
    // Its text; nothing when it cannot be read, is larger than the hosts file may be written, is not UTF-8
    // or holds a NUL character (which the write refuses).
    std::optional<QString> text;
};
BackupContent readBackup(const QString &path);

// The backups in `folder` (the regular files whose names begin with "hosts_"), newest first by name, the
// order that decides which ones are kept. An empty list when the folder is missing or unreadable.
QList<BackupFile> listBackups(const QString &folder);

// The number of lines of `text` that are mappings.
int countMappings(QStringView text);
