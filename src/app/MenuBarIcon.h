// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>

// The tray icon: three round nodes, a larger one at the top and two smaller ones at the bottom corners,
// joined by dotted lines into a triangle; the dirty form adds a dot in the top right corner. Linux trays
// do not recolour icons, so the glyph is painted in the text colour of the desktop's theme.
namespace MenuBarIcon {

// The two icons, each built on first use at the primary screen's pixel ratio and shared from then on.
const QIcon &normal();
const QIcon &dirty();

// The 18 × 18 point glyph as an image of 18 × devicePixelRatio pixels a side, transparent around the
// glyph.
QImage render(bool dirty, qreal devicePixelRatio, const QColor &color);

} // namespace MenuBarIcon
