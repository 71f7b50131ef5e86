// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QObject>
#include <QRect>
#include <QString>

#include <functional>
#include <optional>

// What differs between the desktops the program runs on, in one place. CMake builds one implementation:
// DesktopPlatformX11.cpp on Linux and the other X11 systems, DesktopPlatformMac.cpp on macOS.
class QWindow;

namespace DesktopPlatform {

// Whether the desktop blends translucent windows with what lies behind them. On X11 the answer is kept up to
// date from the server's events, since a compositor can start or stop while the program runs: reading it
// asks the server nothing.
bool compositorActive();
// Whether the compositor blurs what lies behind a window that asks for it: on X11, KWin announces its
// blur on the root window while the effect is loaded. Kept up to date like compositorActive().
bool compositorBlursBehind();
// Asks the compositor to blur what lies behind the window, where it offers that (KWin on X11).
void requestBlurBehind(QWindow *window);
// Calls `changed` on `context`'s thread each time the compositor's blur has come or gone (KWin's
// announcement on the root window appeared or went, or the compositor started or stopped), for as long as
// `context` lives. KWin takes its announcement down about two seconds after the effect is unloaded.
void watchBlurBehind(QObject *context, std::function<void()> changed);

// The panel is part of the tray icon, not a window of its own to switch to: taskbars and pagers leave it
// out. Call before every show, since window managers drop the states of a hidden window.
void leaveOutOfTaskbars(QWindow &window);

// Calls `changed` with true each time the X server gives `window` the input focus and with false each time
// it takes it away (a keyboard grab counts), for as long as `window` lives; never elsewhere. Qt's own view
// lags the server's: it reports no activation of a window it still counts as active (one hidden and shown
// again within the 100 ms it waits for a new focus after a loss), and on a busy machine it can report the
// loss of an earlier focus after the window has taken the focus back.
void watchInputFocus(QWindow &window, std::function<void(bool focused)> changed);

// Opens a text file in the user's text editor without waiting for it; false when the desktop has no
// program to open it with.
bool openInTextEditor(const QString &path);

// How the desktop writes the modifier Qt calls Ctrl (Command on macOS) in front of a key, and whether its
// file manager is the Finder.
QString commandKeyPrefix();
bool fileManagerIsFinder();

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
