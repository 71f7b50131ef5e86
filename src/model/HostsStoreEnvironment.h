// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

// Where the store reads and writes. The program always uses the defaults; tests point the store at files
// and commands of their own.
struct HostsStoreEnvironment {
    QString hostsPath = QStringLiteral("/etc/hosts");
    // Empty: "Vandrell/Backups" under the user's data location.
    QString backupsFolder = {};
    // Stands in for the authentication step alone: the program and leading arguments put in front of the
    // shell that reads the write script from standard input, as pkexec would be. Its own exit status 126
    // means the user dismissed the dialog. The script still writes /etc/hosts, whatever hostsPath says.
    // Empty: the platform's own step (pkexec, or none when already root; osascript on macOS).
    QStringList writeCommand = {};
    // The moment a backup is named after. Empty: the current local date and time.
    std::function<QDateTime()> clock = {};
};
