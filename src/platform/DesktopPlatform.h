// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QRect>
#include <QString>

#include <functional>
#include <optional>

// What differs between the desktops the program runs on, in one place. CMake builds one implementation:
// DesktopPlatformX11.cpp on Linux and the other X11 systems, with DesktopPlatformWayland*.cpp for Wayland sessions,
// DesktopPlatformMac.cpp on macOS.
class QScreen;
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

// Wayland lets no client place its windows; KWin's Plasma shell protocol (org_kde_plasma_surface) does, and sway
// moves a window when asked over its IPC. There the shown `window` is moved to `topLeft`, in the desktop's
// coordinates, floated (sway) and kept out of the task manager, the pager and the window switcher (KWin); call after
// every show and every move. False where the compositor places the window itself (mutter and the wlroots
// compositors other than sway) and off Wayland.
bool placeOnWaylandDesktop(QWindow &window, QPoint topLeft);
// Calls `placed` once the shown `window` stands where placeOnWaylandDesktop last asked: at once where the position
// goes with the window's first frame (KWin) or nothing places it; on sway, which maps a window in the middle of the
// output and moves it only after that, once sway has confirmed the move (or has not within a second). Until then
// the window should show nothing.
void whenPlacedOnWaylandDesktop(QWindow &window, std::function<void()> placed);
// Lets go of what placeOnWaylandDesktop set up for `window`: call before hiding it, whose surface goes with it.
void releaseWaylandPlacement(QWindow &window);
// Whether QCursor::pos() says where the pointer is wherever it is: on X11 it does; on Wayland, and on X11 through
// XWayland, only while the pointer is over the program's own windows.
bool pointerSeenEverywhere();
// Picks the Qt platform for the session before the application starts (QT_QPA_PLATFORM): X11 through XWayland on
// GNOME's Wayland session, where mutter lets a Wayland client place no window and the panel would open at the
// top left, away from the icon; Qt's own choice elsewhere, and wherever the user set one.
void choosePlatformForSession();

// A click's position as a StatusNotifierItem host passed it, in the desktop's coordinates; none where the host's
// position does not say where on the desktop the click was. Plasma's tray on Wayland passes device pixels (2122,
// 1556 for a click at 1061, 778 on a screen at scale 2); waybar before 0.10 passes the click's offset inside the
// icon; the other hosts pass the desktop's coordinates already.
std::optional<QPoint> fromTrayHostPosition(QPoint position);
// The part of `screen` that the bars leave to windows on a Wayland session, as plasmashell or sway tells it; none
// elsewhere. A Wayland client learns nothing of the bars from the compositor, and Qt reports the whole screen as
// available.
std::optional<QRect> waylandAvailableGeometry(const QScreen &screen);

// Calls `changed` with true each time the X server gives `window` the input focus and with false each time
// it takes it away (a keyboard grab counts), for as long as `window` lives; never elsewhere. Qt's own view
// lags the server's: it reports no activation of a window it still counts as active (one hidden and shown
// again within the 100 ms it waits for a new focus after a loss), and on a busy machine it can report the
// loss of an earlier focus after the window has taken the focus back.
void watchInputFocus(QWindow &window, std::function<void(bool focused)> changed);

// While `window` is shown, calls `outside` at each press of a pointer button outside it, which goes on to
// where it was pressed; X11 only. Some window managers (IceWM) leave the focus where it was when the desktop
// is clicked, so a loss of focus does not tell of every click elsewhere.
void watchClicksOutside(QWindow &window, std::function<void()> outside);

// Calls `opened` on `context`'s thread each time GNOME Shell's Activities overview opens, for as long as `context`
// lives; never elsewhere. On GNOME's Wayland session the overview takes the keyboard without taking the X input
// focus from the program's windows on XWayland.
void watchShellOverview(QObject *context, std::function<void()> opened);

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

// The screen on which the X server has the window (an icon docked in a tray stands where the tray put
// it, whatever Qt takes its screen to be), by Qt's screens in device pixels; none off X11.
QScreen *serverScreen(QWindow &window);

// Calls `changed` on `context`'s thread each time an XEmbed tray takes the tray selection or changes the
// colours it asks for, for as long as `context` lives.
void watchXEmbedTray(QObject *context, std::function<void()> changed);
// Calls `changed` on `context`'s thread each time the desktop's settings daemon publishes new toolkit settings
// over X (XSETTINGS: a new theme on MATE, Xfce and GNOME on X11, for one), for as long as `context` lives; never
// off X11.
void watchDesktopSettings(QObject *context, std::function<void()> changed);

// The colour that fills most of the desktop's bars (the shown dock windows of the X screen) as they are
// drawn now; none where there is no such window or it cannot be read (off X11, a bar the compositor draws
// itself as GNOME's).
std::optional<QColor> barColour();

// A strip along an edge of the X screen that a bar keeps for itself (_NET_WM_STRUT_PARTIAL, or
// _NET_WM_STRUT along the whole edge), in the device pixels of the whole X screen.
struct ReservedStrip {
    Qt::Edge edge;
    QRect area;
    friend bool operator==(const ReservedStrip &, const ReservedStrip &) = default;
};
// The strips the shown windows of the X screen reserve, read from the windows themselves rather than
// from _NET_WORKAREA, which spans every monitor and which some window managers (i3) do not set; none off
// X11.
std::optional<QList<ReservedStrip>> reservedStrips();

} // namespace DesktopPlatform
