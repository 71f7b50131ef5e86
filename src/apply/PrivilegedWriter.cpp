// SPDX-License-Identifier: GPL-3.0-or-later
#include "apply/PrivilegedWriter.h"

#include "apply/PrivilegedWriterPlatform.h"

#include <QMetaObject>
#include <QObject>

namespace PrivilegedWriter {

QString message(const Failure &failure)
{
    return std::visit([](const auto &error) { return error.message; }, failure);
}

void writeHostsFile(const QString &loaded, const QString &text, QObject *context, Completion done,
                    const QStringList &privilegeStep, const TimeLimits &limits)
{
    if (std::optional<WriteError> refused = refusal(text)) {
        QMetaObject::invokeMethod(
            context, [done = std::move(done), error = std::move(*refused)] { done(error); }, Qt::QueuedConnection);
        return;
    }
    Platform::write(loaded, text, privilegeStep, limits, context, std::move(done));
}

} // namespace PrivilegedWriter
