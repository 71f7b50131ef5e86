// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <optional>

// Where the store reads from and what it writes with. The program always uses the defaults; tests point the
// store at files and commands of their own.
//
// hostsPath is only read (loading, the conflict check) and backed up. Nothing here says where the write
// goes: the file written is fixed inside the writer (on Linux in vandrell-hosts-helper, the only place
// that names /etc/hosts for writing), so no test can write the machine's file through this seam.
struct HostsStoreEnvironment {
    QString hostsPath = QStringLiteral("/etc/hosts");
    // Empty: "Vandrell/Backups" under the user's data location.
    QString backupsFolder = {};
    // Stands in for the authentication step alone: the program and leading arguments put in front of the
    // writer (the helper, or on macOS the shell that reads the write script), as pkexec would be. Its own
    // exit status 126 means the user dismissed the dialog. Empty: the platform's own step (pkexec, or none
    // when already root; osascript on macOS).
    QStringList writeCommand = {};
    // The machine's host name, whose mappings are the system's on Linux. Empty: the system's host name, read
    // at each load.
    QString hostName = {};
    // How long the user may take to authenticate, and the write after it, before the apply gives up with a
    // message. Empty: the writer's own limits.
    std::optional<std::chrono::milliseconds> authenticationTimeLimit = {};
    std::optional<std::chrono::milliseconds> writeTimeLimit = {};
    // The moment a backup is named after. Empty: the current local date and time.
    std::function<QDateTime()> clock = {};
};

// "Vandrell/Backups" under the user's data location; empty when the system reports none.
QString defaultBackupsFolder();
