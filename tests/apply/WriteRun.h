// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "apply/PrivilegedWriter.h"

#include <QObject>
#include <QProcess>
#include <QStringList>
#include <QTest>

#include <optional>

// A stand-in for pkexec (the authentication step alone): a shell running `code`, with the command pkexec
// would run (the helper) as "$@".
inline QStringList fakePrivilegeStep(const QString &code)
{
    return {QStringLiteral("/bin/sh"), QStringLiteral("-c"), code, QStringLiteral("fake-pkexec")};
}

// How QProcess describes a failure to start `program`, in the system's own words.
inline QString launchErrorOf(const QString &program)
{
    QProcess process;
    process.start(program, {});
    process.waitForFinished();
    return process.errorString();
}

// One writeHostsFile call, waited for in the event loop.
struct WriteRun {
    int completions = 0;
    bool completedSynchronously = false;
    std::optional<PrivilegedWriter::Failure> failure;

    bool isWriteError() const { return failure && std::holds_alternative<PrivilegedWriter::WriteError>(*failure); }
    bool isLaunchError() const { return failure && std::holds_alternative<PrivilegedWriter::LaunchError>(*failure); }
    bool isDismissed() const { return failure && std::holds_alternative<PrivilegedWriter::Dismissed>(*failure); }
    QString message() const { return failure ? PrivilegedWriter::message(*failure) : QString(); }
};

// `loaded`: what the file held when it was loaded, which the helper compares with the file.
inline WriteRun runWrite(const QString &text, const QStringList &privilegeStep = {}, const QString &loaded = {},
                         const PrivilegedWriter::TimeLimits &limits = {})
{
    QObject context;
    WriteRun run;
    bool returned = false;
    PrivilegedWriter::writeHostsFile(
        loaded, text, &context,
        [&](std::optional<PrivilegedWriter::Failure> failure) {
            ++run.completions;
            run.completedSynchronously = !returned;
            run.failure = std::move(failure);
        },
        privilegeStep, limits);
    returned = true;
    // The caller checks completions; a run that never completes leaves it at 0.
    (void)QTest::qWaitFor([&] { return run.completions > 0; }, 10000);
    // A second completion would arrive right behind the first.
    QTest::qWait(20);
    return run;
}
