// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QString>

#include <chrono>

// Messages of the apply that more than one step can give, in the user's language.
namespace ApplyMessages {

inline QString noAuthenticationAgent()
{
    return QCoreApplication::translate("ApplyMessages",
                                       "No authentication agent is running, so Vandrell cannot ask for your password.");
}

// A time limit in whole seconds, with the unit's symbol.
inline QString secondsOf(std::chrono::milliseconds limit)
{
    return QStringLiteral("%1\u00a0s").arg(std::chrono::floor<std::chrono::seconds>(limit).count());
}

// The user did not authenticate in time, and the privilege step was stopped before it ran the writer.
inline QString authenticationTimedOut(std::chrono::milliseconds limit)
{
    return QCoreApplication::translate("ApplyMessages",
                                       "The authentication was not completed within %1. Nothing was written; "
                                       "apply again to try once more.")
        .arg(secondsOf(limit));
}

// The writer gave no answer in time. It may still be running, and may yet replace the file.
inline QString writeTimedOut(std::chrono::milliseconds limit)
{
    return QCoreApplication::translate("ApplyMessages",
                                       "Writing the hosts file did not finish within %1. Choose Refresh from the "
                                       "menu to see whether the file was changed.")
        .arg(secondsOf(limit));
}

inline QString writeFailed()
{
    return QCoreApplication::translate("ApplyMessages", "Writing the hosts file failed.");
}

} // namespace ApplyMessages
