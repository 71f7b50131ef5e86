// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QObject>
#include <QRect>

#include <functional>
#include <optional>

// What differs between the desktops the program runs on, in one place. CMake builds one implementation:
// DesktopPlatformX11.cpp on Linux and the other X11 systems, DesktopPlatformMac.cpp on macOS.
namespace DesktopPlatform {

// Whether the menu bar colours the tray icon itself from its shape (macOS template images); elsewhere
// the program picks the glyph's colour.
bool trayColoursIcons();

// The XEmbed system tray of the X display (freedesktop system tray protocol); none elsewhere.
bool xembedTrayPresent();

// What the XEmbed tray tells of its colours: the foreground it asks icons to use (_NET_SYSTEM_TRAY_COLORS)
// and the colour that fills most of the icon's place on screen (in screen pixels; none while it is empty).
struct TrayColours {
    std::optional<QColor> foreground;
    std::optional<QColor> background;
};
TrayColours xembedTrayColours(const QRect &iconGeometry);

// Calls `changed` on `context`'s thread each time an XEmbed tray takes the tray selection or changes the
// colours it asks for, for as long as `context` lives.
void watchXEmbedTray(QObject *context, std::function<void()> changed);

} // namespace DesktopPlatform
