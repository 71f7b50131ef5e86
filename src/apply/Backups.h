// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringView>

#include <optional>

// Copies before every write, kept in a folder of the user's own: "hosts_" and the local date and time.
inline constexpr int backupsKept = 20;
inline constexpr QStringView backupNamePrefix = u"hosts_";
inline constexpr QStringView backupTimeFormat = u"yyyy-MM-dd_HH.mm.ss";

// Copies the file at `hostsPath` into `folder` (created with its parents) under the name for `now`, syncs
// the copy to disk, then deletes the oldest backups, by name, beyond the newest `backupsKept`. A file
// identical to the newest backup is not copied again (that backup stays the reference). Returns why the
// copy could not be made, or nothing once it exists; failures to list or delete old backups are ignored.
std::optional<QString> backupCurrentFile(const QString &hostsPath, const QString &folder, const QDateTime &now);
