// SPDX-License-Identifier: GPL-3.0-or-later
#include "DesktopPlatform.h"

namespace DesktopPlatform {

// The menu bar draws template images in its own colours.
bool trayColoursIcons()
{
    return true;
}

bool xembedTrayPresent()
{
    return false;
}

TrayColours xembedTrayColours(const QRect &)
{
    return {};
}

void watchXEmbedTray(QObject *, std::function<void()>) {}

} // namespace DesktopPlatform
