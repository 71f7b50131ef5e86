# SPDX-License-Identifier: GPL-3.0-or-later
# The gnome-wayland row of the desktop table (tests/e2e/desktops sources this file): GNOME Shell 43's Wayland
# session run headless (gnome-shell --wayland --headless) with the AppIndicator extension hosting
# StatusNotifierItems in the top bar. The program picks X11 through the session's XWayland by itself (mutter places
# no Wayland window where its client asks). Real input and screenshots go through mutter's RemoteDesktop session
# and the shell's screenshot interface (mutter-input.py); the panel, an X window, is read on XWayland's display.
# Checked:
#   - the icon reads light on the black bar (at least 3:1);
#   - a double click on it (the extension's Activate) opens the panel below the bar by the icon, holding the
#     focus, carrying the states that keep it out of the overview, the dash and the window switcher;
#   - its top stays below the bar when the apply bar appears;
#   - Escape, another window taking the focus and the Activities overview close it; the shell's menu opens it and
#     quits the program. (A click on the bare desktop does not: mutter moves no focus for it, and an X client
#     sees nothing of a click outside XWayland's windows.)
# Uses the table's helpers and desktop-gnome.sh's (gnome_extension, overview_is, leave_overview, sni_host_up).

mutter_input() {
    echo "$*" >&7
    read -r answer <&8
    [ "$answer" = done ] || fail "the remote-desktop input answered '$answer'"
}
gnome_shot() {
    mutter_input shot "$1"
    [ -s "$1" ] || fail "the shell took no screenshot"
}
shoot_gnome() {
    step=$((step + 1))
    gnome_shot "$shots/$name-$(printf %02d "$step")-$1.png"
}
# What the icon changed in the bar's right quarter, once it is drawn there and stays.
gnome_icon_drawn() {
    gnome_shot "$work/icon-last.png"
    sleep 0.3
    gnome_shot "$work/icon.png"
    cmp -s "$work/icon-last.png" "$work/icon.png" || return 1
    icon_rect=$(appeared "$work/before.png" "$work/icon.png" $((width * 3 / 4)) 0 $((width / 4)) "$bar")
    [ -n "$icon_rect" ]
}
# The top of the work area mutter gives X windows: the bar's height.
xwayland_bar_height() {
    xprop -root _NET_WORKAREA 2>/dev/null | awk -F'[=,]' '/CARDINAL/ && $3 + 0 > 0 {print $3 + 0}'
}
xwayland_up() {
    [ -n "$(ls /tmp/.X11-unix 2>/dev/null)" ]
}
gnome_panel_focused() {
    [ "$(xdotool getactivewindow 2>/dev/null)" = "$panel" ]
}
check_panel_gnome_wayland() {
    wait_for 50 gnome_panel_focused || fail "$1: the panel did not take the keyboard focus"
    check_panel_x "$1"
    set -- $(geometry "$panel")
    [ "$1" -le "$icon_x" ] && [ "$icon_x" -lt $(($1 + $3)) ] ||
        fail "the panel ($*) must stand below the icon (at x $icon_x)"
}

gnome_wayland_host() {
    name=gnome-wayland step=0 edge=top panel=""
    reason=$(missing_tool gnome-shell gsettings gdbus unshare mount xdotool xwininfo xprop convert xmessage \
        dbus-daemon dbus-send) && skip "$reason"
    [ -f "/usr/share/gnome-shell/extensions/$gnome_extension/metadata.json" ] ||
        skip "the AppIndicator extension (gnome-shell-extension-appindicator) is not installed"
    /usr/bin/python3 -c 'import dbus' 2>/dev/null || skip "python3-dbus is not installed"
    [ -d /run/dbus ] || skip "no /run/dbus to hold a system bus of its own"
    if [ "${VANDRELL_GNOME_INSIDE:-}" != 1 ]; then
        # As the gnome row: no logind (a tmpfs over /run/systemd), a system bus of its own, and here also a
        # folder of X sockets of its own for the shell's XWayland.
        VANDRELL_GNOME_INSIDE=1 unshare --mount --propagation private --pid --fork --kill-child --mount-proc \
            "$0" --host gnome-wayland "$program" "$pointer" "$shots"
        return
    fi
    [ ! -d /run/systemd ] || mount -t tmpfs -o mode=0755 vandrell-no-systemd /run/systemd
    mount -t tmpfs -o mode=0755 vandrell-gnome-bus /run/dbus
    mkdir -p /tmp/.X11-unix
    mount -t tmpfs -o mode=1777 vandrell-x11-sockets /tmp/.X11-unix
    start_open_system_bus

    export HOME="$work/home" XDG_RUNTIME_DIR="$work/home/runtime" XDG_CURRENT_DESKTOP=GNOME XDG_SESSION_TYPE=wayland
    unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME WAYLAND_DISPLAY DISPLAY QT_QPA_PLATFORM
    mkdir -p "$XDG_RUNTIME_DIR" "$work/share"
    chmod 700 "$XDG_RUNTIME_DIR"
    icons="$(dirname "$program")/icons"
    [ ! -d "$icons" ] || ln -s "$icons" "$work/share/icons"
    export XDG_DATA_DIRS="$work/share:/usr/local/share:/usr/share"
    start_session_bus
    gsettings set org.gnome.shell enabled-extensions "['$gnome_extension']"
    gsettings set org.gnome.desktop.notifications show-banners false
    # The remote-desktop pointer passes through the top left corner on each move (mutter-input.py).
    gsettings set org.gnome.desktop.interface enable-hot-corners false

    gnome-shell --wayland --headless --virtual-monitor "${width}x$height" --wayland-display=wayland-gnome \
        >"$work/gnome-shell.log" 2>&1 &
    pids="$pids $!"
    wait_for 300 sni_host_up || fail "the AppIndicator extension did not start its StatusNotifierItem host"
    wait_for 150 overview_is true || fail "the shell did not finish starting"
    wait_for 50 leave_overview || fail "the shell did not leave the overview"
    export WAYLAND_DISPLAY=wayland-gnome

    mkfifo "$work/input.in" "$work/input.out"
    /usr/bin/python3 "$here/mutter-input.py" <"$work/input.in" >"$work/input.out" 2>"$work/input.log" &
    pids="$pids $!"
    exec 7>"$work/input.in" 8<"$work/input.out"
    read -r answer <&8
    [ "$answer" = ready ] || fail "the remote-desktop input did not start: $(cat "$work/input.log")"
    sleep 1
    gnome_shot "$work/before.png"

    # The shell starts XWayland when a client first connects to its display.
    wait_for 100 xwayland_up || fail "the shell offers no XWayland display"
    DISPLAY=:$(ls /tmp/.X11-unix | sed -n 's/^X\([0-9]*\)$/\1/p' | head -n 1)
    # The shell lets X clients in with a cookie of its own, as it tells the session.
    XAUTHORITY=$(ls "$XDG_RUNTIME_DIR"/.mutter-Xwaylandauth.* 2>/dev/null | head -n 1)
    export DISPLAY XAUTHORITY
    "$program" >"$work/vandrell.log" 2>&1 &
    program_pid=$!
    pids="$pids $program_pid"
    wait_for 100 sh -c 'xprop -root _NET_WORKAREA 2>/dev/null | grep -q CARDINAL' || fail "XWayland did not start"
    bar=$(xwayland_bar_height)
    [ -n "$bar" ] || fail "mutter reserved no room for the top bar on XWayland"
    tray_rect="0 0 $width $bar"
    wait_for 150 sni_registered || fail "the program registered no StatusNotifierItem"
    check_sni_icon
    wait_for 50 gnome_icon_drawn || fail "the icon was not drawn in the top bar"
    set -- $icon_rect
    echo "icon: drawn at $*"
    icon_x=$(($1 + $3 / 2)) icon_y=$(($2 + $4 / 2))
    levels=$(convert "$work/icon.png" -crop "$3x$4+$1+$2" +repage -colorspace gray \
        -format '%[fx:int(maxima*1000)] %[fx:int(minima*1000)]' info:)
    set -- $levels
    [ "$2" -le 200 ] && [ $(($1 - $2)) -ge 600 ] ||
        fail "the icon must read light on the dark bar (brightest $1, darkest $2 of 1000)"
    shoot_gnome tray-icon

    # A double click calls the item's Activate with the click's position. The panel is found on XWayland's
    # display: the program chose X11 there by itself.
    mutter_input doubleclick "$icon_x" "$icon_y"
    wait_for 100 find_panel >/dev/null || fail "a double click on the icon did not open the panel on XWayland"
    panel=$(find_panel)
    settle_on "the panel" 100 5 geometry "$panel"
    # The frame of the geometry it rests at is drawn a little later.
    sleep 0.3
    shoot_gnome panel-open
    check_panel_gnome_wayland "opened with a double click"
    set -- $(geometry "$panel")
    opened="$*"

    mutter_input click $(($1 + $3 / 2)) $(($2 + $4 - 27))
    sleep 0.3
    # The first key of the remote-desktop keyboard only brings XWayland its keymap: a Shift goes first, so
    # that the m of myapp.test is typed.
    mutter_input key Shift
    mutter_input type myapp.test
    mutter_input key Return
    wait_for 50 sh -c "[ \$(xwininfo -id $panel | awk '/Height:/ {print \$NF}') -gt $4 ]" ||
        fail "the panel did not grow when the entry was staged"
    settle_on "the panel" 100 5 geometry "$panel"
    sleep 0.3
    shoot_gnome staged
    check_panel_gnome_wayland "with the apply bar"
    set -- $opened $(geometry "$panel")
    [ "$2" -eq "$6" ] || fail "the panel's top moved from $2 to $6 when the apply bar appeared"
    cmp -s /etc/hosts "$fixture" || fail "staging must not write /etc/hosts"

    mutter_input key Escape
    wait_for 30 panel_closed_x || fail "Escape did not close the panel"

    # Another window taking the focus closes the panel.
    sleep 0.5
    mutter_input doubleclick "$icon_x" "$icon_y"
    wait_for 100 find_panel >/dev/null || fail "a double click on the icon did not open the panel again"
    panel=$(find_panel)
    wait_for 50 gnome_panel_focused || fail "the panel did not take the focus again"
    xmessage -title vandrell-other -geometry 300x200+100+300 other >"$work/xmessage.log" 2>&1 &
    other=$!
    pids="$pids $other"
    wait_for 100 sh -c 'xdotool search --onlyvisible --name "^vandrell-other$" >/dev/null 2>&1' ||
        fail "the other window did not appear"
    mutter_input click 250 400
    wait_for 30 panel_closed_x || fail "the panel stayed open when another window took the focus"
    kill "$other"

    # The Activities overview closes the panel.
    sleep 0.5
    mutter_input doubleclick "$icon_x" "$icon_y"
    wait_for 100 find_panel >/dev/null || fail "a double click on the icon did not open the panel a third time"
    panel=$(find_panel)
    wait_for 50 gnome_panel_focused || fail "the panel did not take the focus a third time"
    mutter_input click 20 $((bar / 2))
    wait_for 50 overview_is true || fail "a click on Activities did not open the overview"
    wait_for 30 panel_closed_x || fail "the panel stayed open in the overview"
    sleep 0.5
    shoot_gnome overview
    mutter_input key Escape
    wait_for 50 overview_is false || fail "Escape did not leave the overview"

    # The shell's menu, at a single click: Open Vandrell, then Quit Vandrell.
    check_sni_menu
    sni_menu_click "Open Vandrell"
    wait_for 50 find_panel >/dev/null || fail "Open Vandrell did not open the panel"
    sni_menu_click "Quit Vandrell"
    wait_for 50 sh -c "! kill -0 $program_pid 2>/dev/null" || fail "Quit Vandrell did not end the program"
    wait "$program_pid" || fail "the program ended with status $?"
    exec 7>&- 8<&-
}
