// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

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
};

// Starts the process. `done` is called once, on the thread of `context` and through its event loop, never
// after `context` is destroyed.
void runProcess(const ProcessSpec &spec, QObject *context, std::function<void(ProcessResult)> done);

} // namespace PrivilegedWriter
