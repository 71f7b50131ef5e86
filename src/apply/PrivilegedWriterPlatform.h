// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "apply/PrivilegedWriter.h"

// What each platform's runner file provides to writeHostsFile.
namespace PrivilegedWriter::Platform {

// Writes `text`, which writeHostsFile has found acceptable, as writeHostsFile describes.
void write(const QString &loaded, const QString &text, const QStringList &privilegeStep, const TimeLimits &limits,
           QObject *context, Completion done);

} // namespace PrivilegedWriter::Platform
