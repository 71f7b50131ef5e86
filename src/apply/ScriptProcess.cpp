// SPDX-License-Identifier: GPL-3.0-or-later
#include "apply/ScriptProcess.h"

#include "apply/ApplyMessages.h"
#include "apply/PrivilegedWriterPlatform.h"

namespace PrivilegedWriter {

namespace {

// osascript reports a dismissed dialog on standard error with the error number -128 (userCanceledErr).
bool reportsDismissedDialog(const QByteArray &errorOutput)
{
    // Matches the number anywhere in the text, so runScriptProcess asks only after a normal exit
    // with a status other than 0.
    return errorOutput.contains("-128");
}

} // namespace

ScriptProcess shellReadingScript(const QStringList &privilegeStep, const QString &script,
                                 std::optional<int> cancelledStatus)
{
    QStringList command = privilegeStep;
    // The inner shell inherits standard input and reads the script there. If it ends with 126, the
    // outer one exits with 1, which cannot be mistaken for a `cancelledStatus` of 126.
    command << QStringLiteral("/bin/sh") << QStringLiteral("-c") << QStringLiteral("/bin/sh -s || exit 1");
    // An empty step leaves /bin/sh as the program.
    const QString program = command.takeFirst();
    return {{program, command, script.toUtf8(), /*forwardOutput=*/true}, cancelledStatus};
}

void runScriptProcess(const ScriptProcess &command, QObject *context, Completion done)
{
    runProcess(command.spec, context,
               [done = std::move(done), cancelled = command.cancelledStatus,
                timeLimit = command.spec.timeLimit](const ProcessResult &result) {
                   // Launch errors and timeouts come first, since their results carry no exit
                   // status. Without a `cancelledStatus` the comparison below is false for every
                   // status, which leaves the error output to decide.
                   if (result.launchError)
                       done(LaunchError{*result.launchError});
                   else if (result.timedOut)
                       done(WriteError{ApplyMessages::writeTimedOut(timeLimit)});
                   else if (result.exitedNormally && result.status == 0)
                       done(std::nullopt);
                   else if (result.exitedNormally &&
                            (result.status == cancelled || reportsDismissedDialog(result.errorOutput)))
                       done(Dismissed{});
                   else
                       done(WriteError{errorOutputMessage(result.errorOutput)});
               });
}

} // namespace PrivilegedWriter
