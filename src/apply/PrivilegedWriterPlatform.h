// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "apply/PrivilegedWriter.h"

// What each platform's runner file provides to writeHostsFile.
namespace PrivilegedWriter::Platform {

QString script(const QString &text, const QString &delimiter);
void run(const QString &script, const QStringList &privilegeStep, QObject *context, Completion done);

} // namespace PrivilegedWriter::Platform
