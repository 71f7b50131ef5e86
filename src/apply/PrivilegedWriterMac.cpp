// SPDX-License-Identifier: GPL-3.0-or-later
#include "apply/PrivilegedWriterPlatform.h"
#include "apply/ScriptProcess.h"

namespace PrivilegedWriter::Platform {

QString script(const QString &text, const QString &delimiter)
{
    return macScript(text, delimiter);
}

void run(const QString &script, const QStringList &privilegeStep, QObject *context, Completion done)
{
    if (!privilegeStep.isEmpty()) {
        runScriptProcess(shellReadingScript(privilegeStep, script, 126), context, std::move(done));
        return;
    }
    // osascript reports a dismissed dialog on standard error with the error number -128.
    runScriptProcess({QStringLiteral("/usr/bin/osascript"), {QStringLiteral("-e"), appleScript(script)}, {}, {}},
                     context, std::move(done));
}

} // namespace PrivilegedWriter::Platform
