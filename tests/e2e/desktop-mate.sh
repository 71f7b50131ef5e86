# SPDX-License-Identifier: GPL-3.0-or-later
# The mate host of the desktop table (tests/e2e/desktops sources this file): MATE 1.27's panels in their
# default layout and light theme, with openbox: the notification area (a StatusNotifierItem host that draws
# symbolic icons in their file's grey) on the top panel, the window list and the workspace switcher on the
# bottom one. The checks are those of desktop-sni-bar.sh.

mate_clock_gone() {
    ! gsettings get org.mate.panel object-id-list | grep -q "'clock'" &&
        [ -z "$(xdotool search --onlyvisible --class mate-clock-applet 2>/dev/null)" ]
}

mate_host() {
    name=mate edge=top step=0 panel=""
    reason=$(missing_tool Xvfb openbox mate-panel gsettings xdotool xwininfo xprop xev import convert dbus-daemon \
        dbus-send) && skip "$reason"
    sni_bar_session
    mate-panel >"$work/mate-panel.log" 2>&1 &
    pids="$pids $!"
    wait_for 150 sni_watcher_up || fail "the notification area's StatusNotifierItem host did not start"
    wait_for 100 sni_bar_dock mate-panel top >/dev/null || fail "the top panel did not appear"
    wait_for 100 sni_bar_dock mate-panel bottom >/dev/null || fail "the bottom panel did not appear"
    # Without the clock, whose minutes would change the screenshots.
    gsettings set org.mate.panel object-id-list \
        "['menu-bar', 'notification-area', 'show-desktop', 'window-list', 'workspace-switcher']"
    wait_for 50 mate_clock_gone || fail "the clock stayed on the panel"
    # Everything the panel started through the bus ends with the host.
    pids="$pids $(plasma_bus_pids | tr '\n' ' ')"
    sleep 1
    sni_bar_row MATE "$(sni_bar_dock mate-panel top)" "$(geometry "$(sni_bar_dock mate-panel bottom)")"
}
