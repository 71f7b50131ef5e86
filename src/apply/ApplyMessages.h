// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QString>

// Messages of the apply that more than one step can give, in the user's language.
namespace ApplyMessages {

inline QString changedByAnotherApp()
{
    return QCoreApplication::translate("ApplyMessages",
                                       "The hosts file was changed by another app. Choose Refresh from the menu to "
                                       "load the latest version, then apply again.");
}

inline QString noAuthenticationAgent()
{
    return QCoreApplication::translate("ApplyMessages",
                                       "No authentication agent is running, so Vandrell cannot ask for your password.");
}

// The authentication dialog was dismissed: the apply ends silently, so this is never shown and stays as it is.
inline QString dismissed()
{
    return QStringLiteral("The authentication was dismissed (-128).");
}

inline QString writeFailed()
{
    return QCoreApplication::translate("ApplyMessages", "Writing the hosts file failed.");
}

} // namespace ApplyMessages
