# SPDX-License-Identifier: GPL-3.0-or-later
# The lxqt host of the desktop table (tests/e2e/desktops sources this file): LXQt 1.2's panel at the bottom
# in its default light theme, run as startlxqt runs it (its defaults found through XDG_CONFIG_DIRS), with
# openbox; its StatusNotifierItem host draws symbolic icons in their file's grey. The checks are those of
# desktop-sni-bar.sh, with a switch to LXQt's dark theme and back while the program runs.

# LXQt's panel follows the theme named in the user's lxqt.conf: "dark", or the default light one.
lxqt_theme() {
    case "$1" in
    dark) lxqt_name=dark ;;
    *) lxqt_name=$(sed -n 's/^theme=//p' /usr/share/lxqt/lxqt.conf) ;;
    esac
    printf '[General]\ntheme=%s\n' "$lxqt_name" >"$HOME/.config/lxqt/lxqt.conf"
}

lxqt_host() {
    name=lxqt edge=bottom step=0 panel=""
    reason=$(missing_tool Xvfb openbox lxqt-panel xdotool xwininfo xprop xev import convert dbus-daemon dbus-send) &&
        skip "$reason"
    sni_bar_session
    # The default panel without its clock, whose minutes would change the screenshots.
    mkdir -p "$HOME/.config/lxqt"
    sed 's/^plugins=\(.*\),worldclock/plugins=\1/' /usr/share/lxqt/panel.conf >"$HOME/.config/lxqt/panel.conf"
    XDG_CONFIG_DIRS=/etc:/etc/xdg:/usr/share XDG_CURRENT_DESKTOP=LXQt lxqt-panel >"$work/lxqt-panel.log" 2>&1 &
    pids="$pids $!"
    wait_for 150 sni_watcher_up || fail "the panel's StatusNotifierItem host did not start"
    wait_for 100 sni_bar_dock lxqt-panel bottom >/dev/null || fail "the panel's window did not appear"
    tray=$(sni_bar_dock lxqt-panel bottom)
    sleep 0.5
    # The task list stands between the launchers and the tray, in the left half of the bar.
    set -- $(geometry "$tray")
    sni_bar_row LXQt "$tray" "0 $2 $(($3 / 2)) $4" lxqt_theme
}
