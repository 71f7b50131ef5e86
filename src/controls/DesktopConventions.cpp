// SPDX-License-Identifier: GPL-3.0-or-later
#include "DesktopConventions.h"

#include "platform/DesktopPlatform.h"

// Passes both questions on to DesktopPlatform, which holds the answers that differ between
// desktops.
QString DesktopConventions::commandKeyPrefix() const
{
    return DesktopPlatform::commandKeyPrefix();
}

bool DesktopConventions::fileManagerIsFinder() const
{
    return DesktopPlatform::fileManagerIsFinder();
}
