# SPDX-License-Identifier: GPL-3.0-or-later
# The i3 and icewm hosts of the desktop table (tests/e2e/desktops sources this file): window managers with
# an XEmbed tray of their own, beyond the ones the other rows use.
#   i3      i3 4.22 with i3bar at the bottom: it sets no _NET_WORKAREA, and it maps the panel again by the
#           size of a title bar it does not draw; the panel and the program's tray menu must stay off the
#           bar, also when the panel was opened from the menu before.
#   icewm   IceWM 3.3 with its taskbar: it leaves the focus on the panel when the desktop is clicked; the
#           click must close the panel all the same.
# Uses the table's helpers (fail, skip, missing_tool, docked_icon, menu_window, settle_x, shoot_x,
# check_panel_x, overlap) and its variables (program, work, shots, width, height).

xembed_wm_session() {
    export HOME="$work/home" XDG_RUNTIME_DIR="$work/home/runtime"
    unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME WAYLAND_DISPLAY XDG_CURRENT_DESKTOP
    mkdir -p "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    use_row_display
    start_session_bus
    xsetroot -solid '#8899aa' 2>/dev/null || true
}

xembed_wm_open() {
    what=$1
    sleep 0.5
    set -- $(docked_icon)
    xdotool mousemove $(($1 + $3 / 2)) $(($2 + $4 / 2)) click 1
    wait_for 50 find_panel >/dev/null || fail "$what did not open the panel"
    panel=$(find_panel)
    settle_x
}

# The row, once the window manager and its bar run: $1 is the bar's window.
xembed_wm_row() {
    tray=$1
    tray_rect=$(geometry "$tray")
    QT_QPA_PLATFORM=xcb "$program" >"$work/vandrell.log" 2>&1 &
    program_pid=$!
    pids="$pids $program_pid"
    wait_for 150 docked_icon >/dev/null || fail "the tray icon was not docked"
    tray_rect=$(geometry "$tray")
    echo "icon: docked at $(docked_icon)"

    xembed_wm_open "a click on the icon"
    shoot_x panel-open
    check_panel_x "opened"
    opened=$(geometry "$panel")
    xdotool key Escape
    wait_for 30 panel_closed_x || fail "Escape did not close the panel"

    # The tray menu, off the bar; its first item opens the panel.
    set -- $(docked_icon)
    xdotool mousemove $(($1 + $3 / 2)) $(($2 + $4 / 2)) click 3
    wait_for 50 menu_window >/dev/null || fail "no menu opened at a right click on the icon"
    menu=$(menu_window)
    sleep 0.3
    shoot_x menu
    ! overlap $(geometry "$menu") $tray_rect || fail "the menu ($(geometry "$menu")) covers the bar ($tray_rect)"
    set -- $(geometry "$menu")
    xdotool mousemove $(($1 + $3 / 2)) $(($2 + 12)) click 1
    wait_for 50 find_panel >/dev/null || fail "the menu's first item did not open the panel"
    panel=$(find_panel)
    settle_x
    check_panel_x "opened from the menu"
    xdotool key Escape
    wait_for 30 panel_closed_x || fail "Escape did not close the panel"

    # Opened again by clicks: where it opened the first time, each time.
    for opening in second third; do
        xembed_wm_open "a $opening click on the icon"
        check_panel_x "opened by a $opening click"
        [ "$(geometry "$panel")" = "$opened" ] ||
            fail "the panel opened at $(geometry "$panel") by a $opening click, not at $opened as before"
        [ "$opening" = third ] || { xdotool key Escape && wait_for 30 panel_closed_x; } ||
            fail "Escape did not close the panel"
    done
    xdotool mousemove 300 300 click 1
    wait_for 30 panel_closed_x || fail "a click on the desktop did not close the panel"

    set -- $(docked_icon)
    xdotool mousemove $(($1 + $3 / 2)) $(($2 + $4 / 2)) click 3
    wait_for 50 menu_window >/dev/null || fail "no menu opened at a second right click on the icon"
    set -- $(geometry "$(menu_window)")
    xdotool mousemove $(($1 + $3 / 2)) $(($2 + $4 - 12)) click 1
    wait_for 50 sh -c "! kill -0 $program_pid 2>/dev/null" || fail "Quit Vandrell did not end the program"
    wait "$program_pid" || fail "the program ended with status $?"
}

i3_host() {
    name=i3 edge=bottom step=0 panel=""
    reason=$(missing_tool Xvfb i3 i3bar xrandr xdotool xwininfo xprop import dbus-daemon) && skip "$reason"
    xembed_wm_session
    output=$(xrandr --listmonitors | awk 'NR == 2 {print $NF}')
    printf '# i3 config file (v4)\nbar {\n    tray_output %s\n}\n' "$output" >"$work/i3.config"
    i3 -c "$work/i3.config" >"$work/i3.log" 2>&1 &
    pids="$pids $!"
    wait_for 100 sh -c 'xdotool search --onlyvisible --class i3bar >/dev/null' || fail "i3bar did not start"
    sleep 0.5
    xembed_wm_row "$(xdotool search --onlyvisible --class i3bar | head -n 1)"
}

icewm_host() {
    name=icewm edge=bottom step=0 panel=""
    reason=$(missing_tool Xvfb icewm xdotool xwininfo xprop import dbus-daemon) && skip "$reason"
    xembed_wm_session
    icewm >"$work/icewm.log" 2>&1 &
    pids="$pids $!"
    wait_for 100 sh -c 'xdotool search --onlyvisible --name "^TaskBar$" >/dev/null' || fail "IceWM's taskbar did not start"
    sleep 0.5
    xembed_wm_row "$(xdotool search --onlyvisible --name '^TaskBar$' | head -n 1)"
}
