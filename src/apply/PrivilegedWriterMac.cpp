// SPDX-License-Identifier: GPL-3.0-or-later
#include "apply/PrivilegedWriterPlatform.h"
#include "apply/ScriptProcess.h"

namespace PrivilegedWriter::Platform {

void write(const QString &, const QString &text, const QStringList &privilegeStep, const TimeLimits &limits,
           QObject *context, Completion done)
{
    const QString script = macScript(withFinalLineFeed(text), newDelimiter());
    // osascript shows the dialog and runs the script in one process: its run has both limits together.
    const std::chrono::milliseconds limit = limits.authentication + limits.write;
    if (!privilegeStep.isEmpty()) {
        ScriptProcess process = shellReadingScript(privilegeStep, script, 126);
        process.spec.timeLimit = limit;
        runScriptProcess(process, context, std::move(done));
        return;
    }
    // osascript shows a dismissed dialog only in its error output, which runScriptProcess reads.
    ProcessSpec osascript{QStringLiteral("/usr/bin/osascript"),
                          {QStringLiteral("-e"), appleScript(script)},
                          {},
                          /*forwardOutput=*/true};
    osascript.timeLimit = limit;
    runScriptProcess({osascript, std::nullopt}, context, std::move(done));
}

} // namespace PrivilegedWriter::Platform
