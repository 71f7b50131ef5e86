// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QString>

// What the user is told when the file no longer holds what was loaded while edits are staged: found by the
// store, before a write, and by the writer under root. Translated in the context of the apply's messages.
inline QString conflictMessage()
{
    return QCoreApplication::translate("ApplyMessages",
                                       "The hosts file was changed by another app. Choose Refresh from the menu to "
                                       "load the latest version, then apply again.");
}
