// SPDX-License-Identifier: GPL-3.0-or-later
// Built without the Plasma shell protocol's client: on every Wayland compositor the window stays where the
// compositor puts it.
#include "DesktopPlatform.h"

namespace DesktopPlatform {

bool placeOnWaylandDesktop(QWindow &, QPoint)
{
    return false;
}

void releaseWaylandPlacement(QWindow &) {}

} // namespace DesktopPlatform
