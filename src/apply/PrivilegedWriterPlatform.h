// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "apply/PrivilegedWriter.h"

namespace PrivilegedWriter {

// The trimmed error output of a failed run as the message, or "Writing the hosts file failed." when it is
// blank or not UTF-8. Shared by the runners.
QString errorOutputMessage(const QByteArray &output);

} // namespace PrivilegedWriter

// What each platform's runner file provides to writeHostsFile.
namespace PrivilegedWriter::Platform {

// Writes `text`, which writeHostsFile has found acceptable, as writeHostsFile describes.
void write(const QString &loaded, const QString &text, const QStringList &privilegeStep, const TimeLimits &limits,
           QObject *context, Completion done);

} // namespace PrivilegedWriter::Platform
