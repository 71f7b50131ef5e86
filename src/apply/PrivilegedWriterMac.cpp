// SPDX-License-Identifier: GPL-3.0-or-later
#include "apply/PrivilegedWriterPlatform.h"
#include "apply/ScriptProcess.h"

namespace PrivilegedWriter::Platform {

// Builds the write script and hands it to a shell behind the given privilege step or, without one,
// to osascript.
void write(const QString &, const QString &text, const QStringList &privilegeStep, QObject *context, Completion done)
{
    // The final line feed puts the closing delimiter on its own line; otherwise the here-document
    // would not end there.
    const QString script = macScript(withFinalLineFeed(text), newDelimiter());
    if (!privilegeStep.isEmpty()) {
        // Status 126 from the step counts as a dismissed authentication.
        runScriptProcess(shellReadingScript(privilegeStep, script, 126), context, std::move(done));
        return;
    }
    // osascript reports a dismissed dialog on standard error with the error number -128.
    const ProcessSpec osascript{QStringLiteral("/usr/bin/osascript"),
                                {QStringLiteral("-e"), appleScript(script)},
                                {},
                                /*forwardOutput=*/true};
    runScriptProcess({osascript, std::nullopt}, context, std::move(done));
}

} // namespace PrivilegedWriter::Platform
