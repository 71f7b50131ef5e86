// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// Where the store reads and writes. The program always uses the defaults; tests point the store at files
// and commands of their own.
struct HostsStoreEnvironment {
    QString hostsPath = QStringLiteral("/etc/hosts");
    // Empty: "Vandrell/Backups" under the user's data location.
    QString backupsFolder = {};
    // The program and leading arguments that run the write script as the superuser, the script arriving on
    // standard input. Empty: the platform's own runner.
    QStringList writeCommand = {};
};
