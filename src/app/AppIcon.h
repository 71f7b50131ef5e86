// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QImage>

// The program's own icon: three nodes joined by dotted lines, like the tray glyph, on a rounded tile that
// runs from teal to green.
namespace AppIcon {

// A square image of the given side in pixels; transparent outside the tile.
QImage image(int side);

// The icon at the sizes windows, menus and the panel's header ask for.
QIcon icon();

} // namespace AppIcon
