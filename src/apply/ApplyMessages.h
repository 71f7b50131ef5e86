// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Messages of the apply that more than one step can give.
namespace ApplyMessages {

inline QString changedByAnotherApp()
{
    return QStringLiteral("The hosts file was changed by another app. Choose Refresh from the menu to load the latest "
                          "version, then apply again.");
}

inline QString noAuthenticationAgent()
{
    return QStringLiteral("No authentication agent is running, so Vandrell cannot ask for your password.");
}

// The authentication dialog was dismissed: the apply ends silently.
inline QString dismissed()
{
    return QStringLiteral("The authentication was dismissed (-128).");
}

inline QString writeFailed()
{
    return QStringLiteral("Writing the hosts file failed.");
}

} // namespace ApplyMessages
