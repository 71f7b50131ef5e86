// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QColor>
#include <QIcon>
#include <QImage>
#include <QString>

// The tray icon: three round nodes, a larger one at the top and two smaller ones at the bottom corners,
// joined by dotted lines into a triangle; the dirty form adds a dot in the top right corner.
namespace MenuBarIcon {

// The 18 × 18 point glyph as an image of 18 × devicePixelRatio pixels a side, transparent around the
// glyph.
QImage render(bool dirty, qreal devicePixelRatio, const QColor &color);

// The glyph as an icon, drawn afresh in `color` at whatever size and pixel ratio it is shown. A non-empty
// `themeName` is the icon's name, for trays that look the same glyph up in the icon theme.
QIcon icon(bool dirty, const QColor &color, const QString &themeName = {});

// The glyph as a symbolic icon for the icon theme: filled shapes only, in the one colour that desktops
// replace with their bar's foreground.
QByteArray symbolicSvg(bool dirty);

} // namespace MenuBarIcon
