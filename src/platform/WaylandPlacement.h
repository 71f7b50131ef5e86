// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The compositors that let a Wayland client's window be placed, each its own way, behind
// DesktopPlatform::placeOnWaylandDesktop.
#include <QPoint>
#include <QRect>

#include <functional>
#include <optional>

class QScreen;
class QWindow;

// KWin, through its Plasma shell protocol: the position goes with the surface before its first frame.
namespace PlasmaPlacement {
bool place(QWindow &window, QPoint topLeft);
void release(QWindow &window);
} // namespace PlasmaPlacement

// sway, through its IPC: sway maps the window where it wants (floating windows in the middle of the output) and
// moves it when asked once it has mapped it.
namespace SwayPlacement {
bool place(QWindow &window, QPoint topLeft);
void release(QWindow &window);
// Calls `placed` once sway has moved the shown window where place() asked, or has not within a second.
void whenPlaced(QWindow &window, std::function<void()> placed);
// The shown workspace's area on `screen`: the screen without the room the bars keep.
std::optional<QRect> availableGeometry(const QScreen &screen);
} // namespace SwayPlacement
