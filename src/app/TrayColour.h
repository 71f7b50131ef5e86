// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/DesktopPlatform.h"

#include <QColor>
#include <QPalette>

// The colour the tray glyph is painted in, for trays that show the program's own pixels (XEmbed trays,
// and StatusNotifierItem hosts that cannot find the symbolic icon by name).
namespace TrayColour {

// Contrast of two opaque colours as the ratio of their relative luminances (1 to 21).
double contrast(const QColor &a, const QColor &b);

// The tray's own foreground where it names one; otherwise, of the palette's text and window colours, the
// one that stands out from the tray's background (the palette's window where it is not known), or black
// or white where neither stands out enough.
QColor glyphColour(const DesktopPlatform::TrayColours &tray, const QPalette &palette);

} // namespace TrayColour
