// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <optional>

class QObject;

namespace PrivilegedWriter {

// How a process ended, with everything it wrote. `launchError` is set instead when it could not be started.
struct ProcessResult {
    std::optional<QString> launchError;
    bool exitedNormally = false;
    int status = -1;
    QByteArray output;
    QByteArray errorOutput;
    // Given up at a time limit of its spec, with whatever it had written by then.
    bool timedOut = false;
    // When given up: whether it ran the spec's laterProgram by then, and whether it could still be stopped
    // (a privilege step that runs its program as root can no longer be signalled by this program).
    bool ranLaterProgram = false;
    bool stopped = false;
};

struct ProcessSpec {
    QString program;
    QStringList arguments;
    QByteArray standardInput;
    // Standard output goes to the program's own instead of into the result.
    bool forwardOutput = false;
    // A session of its own, without a controlling terminal, so that nothing it runs asks for a password on
    // the terminal the program may have been started from.
    bool ownSession = false;
    // How long the run may take before it is given up: `timeLimit` from the start or, once the process runs
    // `laterProgram` in place of its own (as pkexec does once the user has authenticated), `laterTimeLimit`
    // from then on. Zero: no limit.
    std::chrono::milliseconds timeLimit{0};
    QString laterProgram = {};
    std::chrono::milliseconds laterTimeLimit{0};
};

// Starts the process. `done` is called once, on the thread of `context` and through its event loop, never
// after `context` is destroyed. A run given up at a time limit is killed where it still may be, and
// otherwise left to end on its own, no longer owned by `context`.
void runProcess(const ProcessSpec &spec, QObject *context, std::function<void(ProcessResult)> done);

} // namespace PrivilegedWriter
