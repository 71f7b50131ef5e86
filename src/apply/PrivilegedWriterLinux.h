// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

namespace PrivilegedWriter {

// How the script is run as the superuser on Linux when the program is not already root: pkexec asks the
// user through the desktop's authentication agent. Its status 126 means the dialog was dismissed.
QStringList pkexecStep();

} // namespace PrivilegedWriter
