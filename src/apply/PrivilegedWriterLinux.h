// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace PrivilegedWriter {

// How the helper is run as the superuser on Linux when the program is not already root: pkexec asks the
// user through the desktop's authentication agent. Its status 126 means the dialog was dismissed, 127 that
// it could not authorize (no agent among the reasons).
QStringList pkexecStep();

// The helper this program runs: the installed one when the program itself is installed, else the one
// built beside it. The installed one is the path the polkit action names, so that pkexec shows the
// program's own prompt; for the built one pkexec falls back to its generic action.
QString helperProgram();

} // namespace PrivilegedWriter
