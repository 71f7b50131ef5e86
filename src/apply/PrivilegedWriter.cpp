// SPDX-License-Identifier: GPL-3.0-or-later
#include "apply/PrivilegedWriter.h"

#include "apply/PrivilegedWriterPlatform.h"

#include "apply/ApplyMessages.h"

#include <QMetaObject>
#include <QObject>
#include <QStringDecoder>

#include <type_traits>

namespace PrivilegedWriter {

QString message(const Failure &failure)
{
    return std::visit(
        [](const auto &error) {
            // Dismissed has no message member, so its branch must be picked at compile time; a
            // plain if would not compile.
            if constexpr (std::is_same_v<std::decay_t<decltype(error)>, Dismissed>)
                return QString();
            else
                return error.message;
        },
        failure);
}

QString errorOutputMessage(const QByteArray &output)
{
    // Stateless makes a sequence cut off at the end count as an error instead of being held back
    // for more input.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = QString(decoder.decode(output)).trimmed();
    // hasError is only meaningful after the decode above; one bad byte discards the whole output.
    if (decoder.hasError() || text.isEmpty())
        return ApplyMessages::writeFailed();
    return text;
}

void writeHostsFile(const QString &loaded, const QString &text, QObject *context, Completion done,
                    const QStringList &privilegeStep, const TimeLimits &limits)
{
    // Queued even though the answer is known already, so that `done` never runs before this
    // function has returned.
    if (std::optional<WriteError> refused = refusal(text)) {
        QMetaObject::invokeMethod(
            context, [done = std::move(done), error = std::move(*refused)] { done(error); }, Qt::QueuedConnection);
        return;
    }
    Platform::write(loaded, text, privilegeStep, limits, context, std::move(done));
}

} // namespace PrivilegedWriter
