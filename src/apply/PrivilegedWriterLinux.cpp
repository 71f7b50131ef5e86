// SPDX-License-Identifier: GPL-3.0-or-later
#include "apply/PrivilegedWriterLinux.h"

#include "apply/AppIdentity.h"
#include "apply/ApplyMessages.h"
#include "apply/HelperAnswer.h"
#include "apply/PrivilegedWriterPlatform.h"
#include "apply/ProcessRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMetaObject>

#include <unistd.h>

namespace PrivilegedWriter {

namespace {

constexpr int pkexecDismissed = 126;
constexpr int pkexecNotAuthorized = 127;
// pkcheck's status for "authorized only after authenticating".
constexpr int pkcheckChallenge = 2;

struct HelperCommand {
    ProcessSpec spec;
    // Run behind a privilege step, whose own statuses 126 and 127 count when the helper gave no answer.
    bool behindPrivilegeStep = false;
    bool behindPkexec = false;
};

HelperCommand helperCommand(const QStringList &privilegeStep, QByteArray request, const TimeLimits &limits)
{
    QStringList step = privilegeStep;
    if (step.isEmpty() && geteuid() != 0)
        step = pkexecStep();
    HelperCommand command;
    command.spec.standardInput = std::move(request);
    command.spec.ownSession = true;
    if (step.isEmpty()) {
        command.spec.program = helperProgram();
        command.spec.timeLimit = limits.write;
        return command;
    }
    command.spec.program = step.takeFirst();
    command.spec.arguments = step << helperProgram();
    // pkexec runs the helper in its own place once the user has authenticated: the authentication's limit
    // ends there and the write's begins.
    command.spec.timeLimit = limits.authentication;
    command.spec.laterProgram = helperProgram();
    command.spec.laterTimeLimit = limits.write;
    command.behindPrivilegeStep = true;
    command.behindPkexec = QStringList{command.spec.program} == pkexecStep();
    return command;
}

// The run was given up at a limit. Where the privilege step was stopped before it ran the helper, nothing
// was written; otherwise the helper may still be at work and may yet replace the file (its comparison with
// the loaded text keeps it from undoing anyone's change).
QString timedOutMessage(const HelperCommand &command, const ProcessResult &result, const TimeLimits &limits)
{
    if (command.behindPrivilegeStep && !result.ranLaterProgram && result.stopped)
        return ApplyMessages::authenticationTimedOut(limits.authentication);
    return ApplyMessages::writeTimedOut(command.behindPrivilegeStep && !result.ranLaterProgram ? limits.authentication
                                                                                               : limits.write);
}

// The privilege step gave up without running the helper. pkexec's own report names a missing agent; where
// it does not, polkit itself tells: a process that would be authorized after authenticating, yet was not
// asked, had no agent to ask it.
void explainRefusal(const HelperCommand &command, const ProcessResult &result, const TimeLimits &limits,
                    QObject *context, Completion done)
{
    if (result.errorOutput.contains("authentication agent")) {
        done(WriteError{ApplyMessages::noAuthenticationAgent()});
        return;
    }
    if (!command.behindPkexec) {
        done(WriteError{errorOutputMessage(result.errorOutput)});
        return;
    }
    const ProcessSpec pkcheck{QStringLiteral("/usr/bin/pkcheck"),
                              {QStringLiteral("--action-id"), AppIdentity::writeHostsAction,
                               QStringLiteral("--process"), QString::number(QCoreApplication::applicationPid())},
                              {},
                              /*forwardOutput=*/false,
                              /*ownSession=*/true,
                              /*timeLimit=*/limits.write};
    runProcess(pkcheck, context,
               [done = std::move(done), report = errorOutputMessage(result.errorOutput)](const ProcessResult &check) {
                   const bool challenge = check.exitedNormally && check.status == pkcheckChallenge;
                   done(WriteError{challenge ? ApplyMessages::noAuthenticationAgent() : report});
               });
}

} // namespace

QStringList pkexecStep()
{
    return {QStringLiteral("/usr/bin/pkexec")};
}

QString helperProgram()
{
    const bool installed =
        QCoreApplication::applicationDirPath() == QDir(QStringLiteral(VANDRELL_INSTALLED_BINDIR)).canonicalPath();
    return installed ? QStringLiteral(VANDRELL_INSTALLED_HELPER) : QStringLiteral(VANDRELL_BUILT_HELPER);
}

namespace Platform {

void write(const QString &loaded, const QString &text, const QStringList &privilegeStep, const TimeLimits &limits,
           QObject *context, Completion done)
{
    // Without its helper the program is not installed completely; pkexec's own report would not say so.
    if (!QFileInfo(helperProgram()).isExecutable()) {
        const QString missing = QCoreApplication::translate(
            "PrivilegedWriter", "Writing the hosts file failed: the program's helper %1 is missing.");
        QMetaObject::invokeMethod(
            context, [done, message = missing.arg(helperProgram())] { done(WriteError{message}); },
            Qt::QueuedConnection);
        return;
    }
    // The request goes to standard input: one argument is capped at 128 KiB, below the size limit.
    const HelperCommand command = helperCommand(privilegeStep, HelperAnswer::buildRequest(loaded, text), limits);
    runProcess(command.spec, context, [command, limits, context, done = std::move(done)](const ProcessResult &result) {
        if (result.launchError) {
            done(LaunchError{*result.launchError});
            return;
        }
        if (result.timedOut) {
            done(WriteError{timedOutMessage(command, result, limits)});
            return;
        }
        if (result.exitedNormally) {
            if (const std::optional<HelperAnswer::Reply> reply = HelperAnswer::parse(result.output, result.status)) {
                if (const std::optional<QString> message = HelperAnswer::message(*reply))
                    done(WriteError{*message});
                else
                    done(std::nullopt);
                return;
            }
        }
        // No answer. Nothing at all on standard output: the privilege step never ran the helper, and its own
        // status tells why. Anything else is a helper that ended without a proper answer.
        const bool stepStatus = command.behindPrivilegeStep && result.exitedNormally && result.output.isEmpty();
        if (stepStatus && result.status == pkexecDismissed) {
            done(Dismissed{});
        } else if (stepStatus && result.status == pkexecNotAuthorized) {
            explainRefusal(command, result, limits, context, done);
        } else {
            done(WriteError{errorOutputMessage(result.errorOutput)});
        }
    });
}

} // namespace Platform
} // namespace PrivilegedWriter
