// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWindow;

// The panel is part of the tray icon, not a window of its own to switch to: taskbars and pagers leave it
// out. Tool windows stay out of them on macOS by themselves; X11 window managers need the window states
// _NET_WM_STATE_SKIP_TASKBAR and _NET_WM_STATE_SKIP_PAGER (a tool window alone shows in openbox's and
// others' taskbars). Wayland has no such request.
namespace TaskbarHints {

// Sets the two states on the window before it is mapped; the window manager reads them as it maps the
// window. Call before every show, since window managers drop the states of a hidden window.
void leaveOutOfTaskbars(QWindow &window);

} // namespace TaskbarHints
