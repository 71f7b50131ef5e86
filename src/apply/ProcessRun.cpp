// SPDX-License-Identifier: GPL-3.0-or-later
#include "apply/ProcessRun.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QProcess>
#include <QTimer>

#include <memory>
#include <utility>

#include <signal.h>
#include <unistd.h>

namespace PrivilegedWriter {

namespace {

using namespace std::chrono_literals;

// How often a run with time limits is looked at: often enough to notice the exec of its later program
// within a fraction of a second, seldom enough to cost nothing.
constexpr auto watchInterval = 100ms;

// The name the kernel gives a process running `program`: its file name, cut to 15 bytes.
QByteArray processNameOf(const QString &program)
{
    return QFile::encodeName(QFileInfo(program).fileName()).left(15);
}

// What /proc says process `pid` runs; empty when that cannot be read.
QByteArray processName(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/comm").arg(pid));
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
}

QDeadlineTimer deadlineAfter(std::chrono::milliseconds limit)
{
    return limit > 0ms ? QDeadlineTimer(limit) : QDeadlineTimer(QDeadlineTimer::Forever);
}

using Deliver = std::function<void(ProcessResult)>;

// Gives the run up once its limit has passed: the later program's limit counts from the moment it is seen
// running. Killed when this program may still signal it; if not, it is left to end on its own, and freed
// then, no longer owned by the caller's context, whose destruction would wait for it.
void watchTimeLimits(QProcess *process, const ProcessSpec &spec, const Deliver &deliver)
{
    struct Watch {
        QDeadlineTimer deadline;
        bool ranLaterProgram = false;
    };
    auto watch = std::make_shared<Watch>(Watch{deadlineAfter(spec.timeLimit)});
    const QByteArray later = spec.laterProgram.isEmpty() ? QByteArray() : processNameOf(spec.laterProgram);
    auto *timer = new QTimer(process);
    timer->setInterval(watchInterval);
    QObject::connect(timer, &QTimer::timeout, process,
                     [process, timer, watch, later, laterLimit = spec.laterTimeLimit, deliver] {
                         const qint64 pid = process->processId();
                         if (pid <= 0)
                             return;
                         if (!watch->ranLaterProgram && !later.isEmpty() && processName(pid) == later) {
                             watch->ranLaterProgram = true;
                             watch->deadline = deadlineAfter(laterLimit);
                         }
                         if (!watch->deadline.hasExpired())
                             return;
                         timer->stop();
                         ProcessResult result;
                         result.timedOut = true;
                         result.ranLaterProgram = watch->ranLaterProgram;
                         result.output = process->readAllStandardOutput();
                         result.errorOutput = process->readAllStandardError();
                         result.stopped = ::kill(pid_t(pid), SIGKILL) == 0;
                         process->setParent(nullptr);
                         deliver(std::move(result));
                     });
    timer->start();
}

} // namespace

void runProcess(const ProcessSpec &spec, QObject *context, std::function<void(ProcessResult)> done)
{
    auto *process = new QProcess(context);
    if (spec.forwardOutput)
        process->setProcessChannelMode(QProcess::ForwardedOutputChannel);
    if (spec.ownSession)
        process->setChildProcessModifier([] { setsid(); });

    // finished, errorOccurred and a time limit may all arrive; only the first outcome counts. It is delivered
    // through the event loop, since a start that fails at once reports from inside start().
    const Deliver deliver = [context,
                             pending = std::make_shared<decltype(done)>(std::move(done))](ProcessResult result) {
        if (!*pending)
            return;
        QMetaObject::invokeMethod(
            context, [call = std::exchange(*pending, nullptr), result = std::move(result)] { call(result); },
            Qt::QueuedConnection);
    };

    QObject::connect(process, &QProcess::errorOccurred, process, [process, deliver](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            ProcessResult result;
            result.launchError = process->errorString();
            deliver(std::move(result));
            process->deleteLater();
        }
    });
    QObject::connect(process, &QProcess::finished, process, [process, deliver](int status, QProcess::ExitStatus how) {
        ProcessResult result;
        result.exitedNormally = how == QProcess::NormalExit;
        result.status = status;
        result.output = process->readAllStandardOutput();
        result.errorOutput = process->readAllStandardError();
        deliver(std::move(result));
        process->deleteLater();
    });

    process->start(spec.program, spec.arguments);
    if (process->state() == QProcess::NotRunning)
        return;
    if (!spec.standardInput.isEmpty())
        process->write(spec.standardInput);
    process->closeWriteChannel();
    if (spec.timeLimit > 0ms || spec.laterTimeLimit > 0ms)
        watchTimeLimits(process, spec, deliver);
}

} // namespace PrivilegedWriter
