// SPDX-License-Identifier: GPL-3.0-or-later
#include "apply/ScriptProcess.h"

#include <QMetaObject>
#include <QProcess>
#include <QStringDecoder>

#include <memory>
#include <utility>

namespace PrivilegedWriter {

namespace {

QString errorOutputMessage(const QByteArray &output)
{
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = QString(decoder.decode(output)).trimmed();
    if (decoder.hasError() || text.isEmpty())
        return QStringLiteral("Writing the hosts file failed.");
    return text;
}

} // namespace

ScriptProcess shellReadingScript(const QStringList &privilegeStep, const QString &script,
                                 std::optional<int> cancelledStatus)
{
    QStringList command = privilegeStep;
    command << QStringLiteral("/bin/sh") << QStringLiteral("-c") << QStringLiteral("/bin/sh -s || exit 1");
    const QString program = command.takeFirst();
    return {program, command, script.toUtf8(), cancelledStatus};
}

void runScriptProcess(const ScriptProcess &command, QObject *context, Completion done)
{
    auto *process = new QProcess(context);
    process->setProcessChannelMode(QProcess::ForwardedOutputChannel);

    // finished and errorOccurred may both arrive; only the first outcome counts. It is delivered through the
    // event loop, since a start that fails at once reports from inside start().
    auto finish = [context, process,
                   pending = std::make_shared<Completion>(std::move(done))](std::optional<Failure> outcome) {
        if (!*pending)
            return;
        process->deleteLater();
        QMetaObject::invokeMethod(
            context, [call = std::exchange(*pending, nullptr), outcome = std::move(outcome)] { call(outcome); },
            Qt::QueuedConnection);
    };

    QObject::connect(process, &QProcess::errorOccurred, process, [process, finish](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            finish(LaunchError{process->errorString()});
    });
    QObject::connect(process, &QProcess::finished, process,
                     [process, finish, cancelled = command.cancelledStatus](int status, QProcess::ExitStatus how) {
                         if (how == QProcess::NormalExit && status == 0)
                             finish(std::nullopt);
                         else if (how == QProcess::NormalExit && status == cancelled)
                             finish(WriteError{QStringLiteral("The authentication was dismissed (-128).")});
                         else
                             finish(WriteError{errorOutputMessage(process->readAllStandardError())});
                     });

    process->start(command.program, command.arguments);
    if (!command.standardInput.isEmpty())
        process->write(command.standardInput);
    process->closeWriteChannel();
}

} // namespace PrivilegedWriter
