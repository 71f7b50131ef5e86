# SPDX-License-Identifier: GPL-3.0-or-later
# The lxqt host of the desktop table (tests/e2e/desktops sources this file): LXQt 1.2's panel at the bottom
# in its default light theme, run as startlxqt runs it (its defaults found through XDG_CONFIG_DIRS), with
# openbox; its StatusNotifierItem host draws symbolic icons in their file's grey. The checks are those of
# desktop-sni-bar.sh.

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
    sni_bar_row LXQt "$tray" "0 $2 $(($3 / 2)) $4"
}
