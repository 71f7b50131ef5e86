// SPDX-License-Identifier: GPL-3.0-or-later
#include "apply/PrivilegedWriterLinux.h"

#include "apply/PrivilegedWriterPlatform.h"
#include "apply/ScriptProcess.h"

#include <unistd.h>

namespace PrivilegedWriter {

QStringList pkexecStep()
{
    return {QStringLiteral("/usr/bin/pkexec")};
}

namespace Platform {

QString script(const QString &text, const QString &delimiter)
{
    return linuxScript(text, delimiter);
}

void run(const QString &script, const QStringList &privilegeStep, QObject *context, Completion done)
{
    // The script goes to standard input: one argument is capped at 128 KiB, below the size limit.
    QStringList step = privilegeStep;
    if (step.isEmpty() && geteuid() != 0)
        step = pkexecStep();
    const std::optional<int> cancelled = step.isEmpty() ? std::nullopt : std::optional<int>(126);
    runScriptProcess(shellReadingScript(step, script, cancelled), context, std::move(done));
}

} // namespace Platform
} // namespace PrivilegedWriter
