# SPDX-License-Identifier: GPL-3.0-or-later
# The mate host of the desktop table (tests/e2e/desktops sources this file): MATE 1.27's panels in their
# default layout and light theme, with openbox: the notification area (a StatusNotifierItem host that draws
# symbolic icons in their file's grey) on the top panel, the window list and the workspace switcher on the
# bottom one, their GTK theme published over XSETTINGS by xsettingsd (in a MATE session mate-settings-daemon
# does that). The checks are those of desktop-sni-bar.sh, with a switch to the dark variant of GTK's theme
# and back while the program runs.

mate_clock_gone() {
    ! gsettings get org.mate.panel object-id-list | grep -q "'clock'" &&
        [ -z "$(xdotool search --onlyvisible --class mate-clock-applet 2>/dev/null)" ]
}

# GTK's own theme, Adwaita, in its dark variant or its light one, published to the running programs.
mate_theme_file() {
    case "$1" in
    dark) printf 'Net/ThemeName "Adwaita-dark"\n' ;;
    *) printf 'Net/ThemeName "Adwaita"\n' ;;
    esac >"$work/xsettingsd.conf"
}
mate_theme() {
    mate_theme_file "$1"
    loads=$(grep -c 'Loaded .* from' "$work/xsettingsd.log")
    kill -HUP "$xsettingsd_pid"
    wait_for 50 xsettings_reloaded "$loads" || fail "xsettingsd did not load the $1 theme"
}
xsettings_published() {
    grep -q 'Took ownership of selection _XSETTINGS_S' "$work/xsettingsd.log"
}
xsettings_reloaded() {
    [ "$(grep -c 'Loaded .* from' "$work/xsettingsd.log")" -gt "$1" ]
}

mate_host() {
    name=mate edge=top step=0 panel=""
    reason=$(missing_tool Xvfb openbox mate-panel xsettingsd gsettings xdotool xwininfo xprop xev import convert \
        dbus-daemon dbus-send) && skip "$reason"
    sni_bar_session
    mate_theme_file light
    xsettingsd -c "$work/xsettingsd.conf" >"$work/xsettingsd.log" 2>&1 &
    xsettingsd_pid=$!
    pids="$pids $xsettingsd_pid"
    wait_for 50 xsettings_published || fail "xsettingsd did not take the XSETTINGS selection"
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
    sni_bar_row MATE "$(sni_bar_dock mate-panel top)" "$(geometry "$(sni_bar_dock mate-panel bottom)")" mate_theme
}
