// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/DesktopPlatform.h"

#include <QList>
#include <QRect>
#include <QSize>

class QScreen;

// Where the panel opens beside the tray icon (or the pointer, where the tray does not say where its icon
// is), on whichever edge of the screen the tray stands.
namespace PanelPlacement {

enum class Edge { Top, Bottom, Left, Right };

// Space between the icon and the panel, and between the panel and the edges of the available area.
inline constexpr int gap = 4;

// The screen edge the tray stands on: of the edges whose reserved strip (the screen outside its
// available area) holds the anchor, the nearest; where none does, the nearest edge of the screen. Top and
// bottom win wherever the anchor is about as near to them (in a corner), since most trays are horizontal
// bars.
Edge trayEdge(const QRect &anchor, const QRect &screen, const QRect &available);

// The panel's rectangle: beside the anchor on the side away from the tray's edge, centred on it along a
// horizontal tray and aligned with it along a vertical one, then kept inside the available area. The side
// nearest the tray depends only on the anchor, so placing a panel of a new height again keeps that side
// where it was while the far side moves.
QRect place(const QRect &anchor, const QRect &screen, const QRect &available, const QSize &size);

// The part of a monitor that the bars leave free: each reserved strip that overlaps the monitor along more
// than a pixel of its edge cuts it back from the strip's edge to the strip's far side. All in the X
// screen's device pixels.
QRect freeArea(const QRect &monitor, const QList<DesktopPlatform::ReservedStrip> &strips);

// The screen's area beside its bars, in Qt's coordinates: on X11 worked out from the strips the bars on
// that screen's monitor reserve, elsewhere the area Qt reports as available.
QRect availableArea(const QScreen &screen);

// A rectangle moved the least that puts it inside the area where it fits; where it does not, its top
// left stays inside.
QRect keptInside(const QRect &rect, const QRect &area);

} // namespace PanelPlacement
