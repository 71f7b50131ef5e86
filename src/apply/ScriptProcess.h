// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "apply/PrivilegedWriter.h"
#include "apply/ProcessRun.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace PrivilegedWriter {

// The macOS write script's process.
struct ScriptProcess {
    ProcessSpec spec;
    // The exit status by which the privilege step reports a dismissed authentication, if it has one.
    std::optional<int> cancelledStatus;
};

// `privilegeStep` (may be empty) running a shell that reads `script` from standard input. The shell's
// status is only ever 0 or 1, so that a failing step of the script is never taken for the privilege
// step's own status.
ScriptProcess shellReadingScript(const QStringList &privilegeStep, const QString &script,
                                 std::optional<int> cancelledStatus);

// Starts `process`; `done` follows once it has ended or failed to start (see writeHostsFile).
void runScriptProcess(const ScriptProcess &process, QObject *context, Completion done);

} // namespace PrivilegedWriter
