// SPDX-License-Identifier: GPL-3.0-or-later
#include "apply/ProcessRun.h"

#include <QMetaObject>
#include <QProcess>

#include <memory>
#include <utility>

#include <unistd.h>

namespace PrivilegedWriter {

// Runs one process without blocking and reports a single result. Both signal handlers build a
// ProcessResult and pass it to finish, which queues the callback on context. The process is a
// child of context, so destroying context ends both.
void runProcess(const ProcessSpec &spec, QObject *context, std::function<void(ProcessResult)> done)
{
    auto *process = new QProcess(context);
    if (spec.forwardOutput)
        process->setProcessChannelMode(QProcess::ForwardedOutputChannel);
    if (spec.ownSession)
        process->setChildProcessModifier([] { setsid(); });

    // finished and errorOccurred may both arrive; only the first outcome counts. It is delivered through the
    // event loop, since a start that fails at once reports from inside start().
    auto finish = [context, process,
                   pending = std::make_shared<decltype(done)>(std::move(done))](ProcessResult result) {
        // The handlers hold copies of finish but share pending; the first call empties it, and
        // later ones stop here.
        if (!*pending)
            return;
        process->deleteLater();
        QMetaObject::invokeMethod(
            context, [call = std::exchange(*pending, nullptr), result = std::move(result)] { call(result); },
            Qt::QueuedConnection);
    };

    QObject::connect(process, &QProcess::errorOccurred, process, [process, finish](QProcess::ProcessError error) {
        // Other errors are left out: after a crash, finished still arrives and carries the output.
        if (error == QProcess::FailedToStart) {
            ProcessResult result;
            result.launchError = process->errorString();
            finish(std::move(result));
        }
    });
    QObject::connect(process, &QProcess::finished, process, [process, finish](int status, QProcess::ExitStatus how) {
        ProcessResult result;
        result.exitedNormally = how == QProcess::NormalExit;
        result.status = status;
        result.output = process->readAllStandardOutput();
        result.errorOutput = process->readAllStandardError();
        finish(std::move(result));
    });

    process->start(spec.program, spec.arguments);
    if (!spec.standardInput.isEmpty())
        process->write(spec.standardInput);
    // Closes only after the pending input is written. The child then sees end of input; a shell
    // reading its script there would otherwise keep waiting.
    process->closeWriteChannel();
}

} // namespace PrivilegedWriter
