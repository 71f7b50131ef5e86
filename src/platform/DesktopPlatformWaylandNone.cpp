// SPDX-License-Identifier: GPL-3.0-or-later
// Built without the Plasma shell protocol's client: on KWin's Wayland session the window stays where KWin puts it.
#include "WaylandPlacement.h"

namespace PlasmaPlacement {

bool place(QWindow &, QPoint)
{
    return false;
}

void release(QWindow &) {}

} // namespace PlasmaPlacement
