# SPDX-License-Identifier: GPL-3.0-or-later
# The gnome row of the desktop table (tests/e2e/desktops sources this file): GNOME Shell on X11 with the
# AppIndicator extension, which hosts StatusNotifierItems in the black top bar. The extension opens an
# item's menu on a single click and calls the item's Activate on a double click.
#
# Beyond the checks every host makes: the icon reads light on the bar, given as pixels and by name; a
# single click shows the menu and leaves the panel closed; Open Vandrell opens the panel below the bar by
# the icon, holding the focus; nothing behind the panel shows through its rows (mutter blurs nothing);
# another window taking the focus closes the panel, and so does the Activities overview; Quit Vandrell
# from the shell's menu ends the program.

gnome_extension=ubuntu-appindicators@ubuntu.com

overview_is() {
    gdbus call --session --dest org.gnome.Shell --object-path /org/gnome/Shell \
        --method org.freedesktop.DBus.Properties.Get org.gnome.Shell OverviewActive 2>/dev/null |
        grep -q "<$1>"
}
leave_overview() {
    gdbus call --session --dest org.gnome.Shell --object-path /org/gnome/Shell \
        --method org.freedesktop.DBus.Properties.Set org.gnome.Shell OverviewActive '<false>' >/dev/null 2>&1
    overview_is false
}
sni_host_up() {
    dbus-send --session --print-reply --dest=org.kde.StatusNotifierWatcher /StatusNotifierWatcher \
        org.freedesktop.DBus.Properties.Get string:org.kde.StatusNotifierWatcher \
        string:IsStatusNotifierHostRegistered 2>/dev/null | grep -q 'boolean true'
}
# The top bar's height: the top of the work area the shell leaves to windows.
bar_height() {
    xprop -root _NET_WORKAREA 2>/dev/null | awk -F'[=,]' '/CARDINAL/ && $3 + 0 > 0 {print $3 + 0}'
}
bar_reserved() {
    [ -n "$(bar_height)" ]
}
# Takes a screenshot into $1 once two in a row agree within "X Y W H" $2..$5: the shell has stopped
# animating there.
steady_shot() {
    import -window root -crop "$4x$5+$2+$3" "$work/steady-last.ppm"
    for _ in $(seq 50); do
        sleep 0.1
        import -window root -crop "$4x$5+$2+$3" "$work/steady-now.ppm"
        if cmp -s "$work/steady-last.ppm" "$work/steady-now.ppm"; then
            import -window root "$1"
            return 0
        fi
        mv "$work/steady-now.ppm" "$work/steady-last.ppm"
    done
    fail "the screen did not settle"
}
# What the icon changed in the bar's right quarter (the status area, clear of the clock in the middle),
# once it is drawn there and stays.
icon_drawn() {
    steady_shot "$work/icon.png" $((width * 3 / 4)) 0 $((width / 4)) "$bar"
    icon_rect=$(appeared "$work/before.png" "$work/icon.png" $((width * 3 / 4)) 0 $((width / 4)) "$bar")
    [ -n "$icon_rect" ]
}
# Where screenshot $2 differs from screenshot $1 within "X Y W H" $3..$6, as "X Y W H" on the screen; finer
# than appeared, since the shell's dark grey menu differs little from the blue desktop.
changed() {
    convert "$1" "$2" -crop "$5x$6+$3+$4" +repage -compose difference -composite -colorspace gray \
        -threshold 2% -format '%@' info: 2>/dev/null |
        awk -v x="$3" -v y="$4" -F '[x+]' 'NF == 4 && $1 > 0 && $2 > 0 {print $3 + x, $4 + y, $1, $2}'
}
# The shell's menu: what appeared below the bar since $work/closed.png, hanging from the bar under the icon.
menu_shown() {
    import -window root "$work/menu.png"
    menu_rect=$(changed "$work/closed.png" "$work/menu.png" 0 "$bar" "$width" $((height - bar)))
    [ -n "$menu_rect" ] || return 1
    set -- $menu_rect
    [ "$2" -le $((bar + 12)) ] && [ "$1" -le "$icon_x" ] && [ "$icon_x" -lt $(($1 + $3)) ]
}
# A single click on the icon, then the menu the shell shows for it.
open_menu() {
    steady_shot "$work/closed.png" 0 0 "$width" "$height"
    # The shell reads the item's menu after it shows the icon, and a click before that opens nothing.
    for _ in 1 2 3; do
        xdotool mousemove "$icon_x" "$icon_y" click 1
        ! wait_for 50 menu_shown || break
    done
    menu_shown || fail "no menu appeared at a click on the icon"
    steady_shot "$work/menu.png" 0 "$bar" "$width" $((height - bar))
    menu_shown || fail "the menu went away"
    ! find_panel >/dev/null || fail "a single click must leave the panel to the shell's menu, not open it"
}
double_click_icon() {
    xdotool mousemove "$icon_x" "$icon_y" click --repeat 2 --delay 80 1
}
panel_focused() {
    [ "$(xdotool getactivewindow 2>/dev/null)" = "$panel" ]
}
# The panel below the bar, by the icon, holding the keyboard focus (which Escape and typing need, and whose
# loss closes it).
check_panel_gnome() {
    wait_for 50 panel_focused || fail "$1: the panel did not take the keyboard focus"
    check_panel_x "$1"
    set -- $(geometry "$panel")
    [ "$1" -le "$icon_x" ] && [ "$icon_x" -lt $(($1 + $3)) ] ||
        fail "the panel ($*) must stand below the icon (at x $icon_x)"
}
# The panel's rows in the last screenshot, into $work/$1.png: without its rounded corners and without the
# add-entry field with its blinking caret.
rows_of() {
    shot=$(ls "$shots/$name-$(printf %02d "$step")-"*.png)
    set -- "$1" $(geometry "$panel")
    convert "$shot" -crop "$(($4 - 24))x$(($5 - 84))+$(($2 + 12))+$(($3 + 12))" +repage "$work/$1.png"
}

no_item() {
    ! sni_registered
}
# Starts the program with XDG_DATA_DIRS $2 and checks its icon in the bar, light on black; $1 names the
# screenshot.
start_program() {
    icon_source=$1
    XDG_DATA_DIRS="$2" QT_QPA_PLATFORM=xcb "$program" >"$work/vandrell-$1.log" 2>&1 &
    program_pid=$!
    pids="$pids $program_pid"
    wait_for 150 sni_registered || fail "the program registered no StatusNotifierItem"
    check_sni_icon
    wait_for 50 icon_drawn || fail "the icon was not drawn in the top bar"
    set -- $icon_rect
    echo "icon: drawn at $*"
    icon_x=$(($1 + $3 / 2)) icon_y=$(($2 + $4 / 2))
    [ "$4" -ge 10 ] || fail "the icon is only $4 pixels high"
    # The glyph's brightest pixel against the bar's darkest, in tenths of a per cent of full brightness.
    levels=$(convert "$work/icon.png" -crop "$3x$4+$1+$2" +repage -colorspace gray \
        -format '%[fx:int(maxima*1000)] %[fx:int(minima*1000)]' info:)
    set -- $levels
    [ "$2" -le 200 ] && [ $(($1 - $2)) -ge 600 ] ||
        fail "the icon must read light on the dark bar (brightest $1, darkest $2 of 1000)"
    shoot_x "tray-icon-$icon_source"
}
# Quit Vandrell from the shell's menu ends the program.
quit_from_menu() {
    open_menu
    set -- $menu_rect
    xdotool mousemove $(($1 + $3 / 2)) $(($2 + $4 * 3 / 4)) click 1
    wait_for 50 sh -c "! kill -0 $program_pid 2>/dev/null" || fail "Quit Vandrell did not end the program"
    wait "$program_pid" || fail "the program ended with status $?"
}

gnome_host() {
    name=gnome step=0 edge=top panel=""
    reason=$(missing_tool gnome-shell gsettings gdbus unshare mount xdotool xwininfo xprop import convert compare \
        cmp xmessage dbus-daemon dbus-send) && skip "$reason"
    [ -f "/usr/share/gnome-shell/extensions/$gnome_extension/metadata.json" ] ||
        skip "the AppIndicator extension (gnome-shell-extension-appindicator) is not installed"
    [ -d /run/dbus ] || skip "no /run/dbus to hold a system bus of its own"
    if [ "${VANDRELL_GNOME_INSIDE:-}" != 1 ]; then
        # The shell asks logind for its session where /run/systemd shows a systemd, and it wants a system
        # bus: in a mount namespace of its own a tmpfs hides /run/systemd, and a system bus that starts
        # no services stands on a tmpfs /run/dbus. Everything the shell starts ends with the PID namespace.
        VANDRELL_GNOME_INSIDE=1 unshare --mount --propagation private --pid --fork --kill-child --mount-proc \
            "$0" --host gnome "$program" "$pointer" "$shots"
        return
    fi
    [ ! -d /run/systemd ] || mount -t tmpfs -o mode=0755 vandrell-no-systemd /run/systemd
    mount -t tmpfs -o mode=0755 vandrell-gnome-bus /run/dbus
    start_open_system_bus

    export HOME="$work/home" XDG_RUNTIME_DIR="$work/home/runtime" XDG_CURRENT_DESKTOP=GNOME
    unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME WAYLAND_DISPLAY
    mkdir -p "$XDG_RUNTIME_DIR" "$work/share"
    chmod 700 "$XDG_RUNTIME_DIR"
    # The icons of a build tree, where the shell and the program look the icon up by name, as they look
    # up an installed program's.
    icons="$(dirname "$program")/icons"
    [ ! -d "$icons" ] || ln -s "$icons" "$work/share/icons"
    export XDG_DATA_DIRS="$work/share:/usr/local/share:/usr/share"
    export DISPLAY="$VANDRELL_E2E_DISPLAY"
    start_session_bus
    gsettings set org.gnome.shell enabled-extensions "['$gnome_extension']"
    # Without a display manager the shell announces that it cannot lock the screen, in a banner over the
    # top of the screen.
    gsettings set org.gnome.desktop.notifications show-banners false

    gnome-shell --x11 --replace >"$work/gnome-shell.log" 2>&1 &
    pids="$pids $!"
    wait_for 300 sni_host_up || fail "the AppIndicator extension did not start its StatusNotifierItem host"
    wait_for 100 bar_reserved || fail "the shell reserved no room for its top bar"
    bar=$(bar_height)
    tray_rect="0 0 $width $bar"
    # The shell starts in the Activities overview.
    wait_for 150 overview_is true || fail "the shell did not finish starting"
    wait_for 50 leave_overview || fail "the shell did not leave the overview"
    steady_shot "$work/before.png" 0 0 "$width" "$height"

    # First with the icon theme the system has, where a build tree's program finds no icon and its item
    # gives the shell pixels, then with the build's icons in the theme, as an installed program finds
    # them, where the item names the icon.
    start_program pixels "/usr/local/share:/usr/share"
    quit_from_menu
    wait_for 50 no_item || fail "the item stayed registered after Quit"
    start_program name "$XDG_DATA_DIRS"
    [ "$icon_name" = org.vandrell.vandrell-tray-symbolic ] ||
        fail "the item must name the symbolic icon org.vandrell.vandrell-tray-symbolic, not '$icon_name'"

    # A single click shows the shell's menu; its first item opens the panel.
    open_menu
    shoot_x menu
    check_sni_menu
    set -- $menu_rect
    xdotool mousemove $(($1 + $3 / 2)) $(($2 + $4 / 4)) click 1
    wait_for 100 find_panel >/dev/null || fail "Open Vandrell did not open the panel"
    panel=$(find_panel)
    # Away from the panel, so that no row shows the pointer over it.
    xdotool mousemove 20 $((height - 20))
    settle_x
    shoot_x panel-open
    check_panel_gnome "opened from the menu"
    rows_of rows-plain
    xdotool key Escape
    wait_for 30 panel_closed_x || fail "Escape did not close the panel"

    # A window of dense text behind the panel: any of it showing through would change the panel's rows.
    set -- $(geometry "$panel")
    line=$(printf '#@%.0s' $(seq 45))
    text=$(for _ in $(seq 80); do echo "$line"; done)
    xmessage -fn fixed -title vandrell-behind -geometry "720x$(($4 + 100))+$(($1 - 300))+$(($2 + 10))" "$text" \
        >"$work/xmessage.log" 2>&1 &
    behind_pid=$!
    pids="$pids $behind_pid"
    wait_for 100 sh -c 'xdotool search --onlyvisible --name "^vandrell-behind$" >/dev/null 2>&1' ||
        fail "the window behind the panel did not appear"
    behind=$(xdotool search --onlyvisible --name '^vandrell-behind$' | head -n 1)
    behind_rect=$(geometry "$behind")
    overlap $(geometry "$panel") $behind_rect || fail "the window behind ($behind_rect) misses the panel"

    # A double click calls Activate, which opens the panel straight away.
    double_click_icon
    wait_for 100 find_panel >/dev/null || fail "a double click on the icon did not open the panel"
    xdotool mousemove 20 $((height - 20))
    settle_x
    shoot_x panel-over-text
    check_panel_gnome "opened with a double click"
    rows_of rows-over-text
    differing=$(compare -metric AE "$work/rows-plain.png" "$work/rows-over-text.png" null: 2>&1 || true)
    [ "$differing" = 0 ] || fail "what lies behind the panel shows through its rows ($differing pixels differ)"

    # Staging an entry brings the apply bar; the top stays below the bar.
    set -- $(geometry "$panel")
    opened="$*"
    stage_entry_x
    xdotool mousemove 20 $((height - 20))
    settle_x
    shoot_x staged
    check_panel_gnome "with the apply bar"
    set -- $opened $(geometry "$panel")
    [ "$2" -eq "$6" ] || fail "the panel's top moved from $2 to $6 when the apply bar appeared"
    cmp -s /etc/hosts "$fixture" || fail "staging must not write /etc/hosts"

    # A click on the window behind takes the focus, which closes the panel.
    set -- $behind_rect
    xdotool mousemove $(($1 + 40)) $(($2 + $4 / 2)) click 1
    wait_for 30 panel_closed_x || fail "the panel stayed open when another window took the focus"
    shoot_x focus-lost
    # The program takes a click on the icon within 300 ms of losing the focus for the click that took it;
    # a person's next click comes later.
    sleep 0.5

    # The Activities overview takes the focus too: the panel closes before the overview shows the windows.
    double_click_icon
    wait_for 100 find_panel >/dev/null || fail "a double click on the icon did not open the panel again"
    xdotool mousemove 20 $((bar / 2)) click 1
    wait_for 50 overview_is true || fail "a click on Activities did not open the overview"
    wait_for 30 panel_closed_x || fail "the panel stayed open in the overview"
    steady_shot "$work/overview.png" 0 0 "$width" "$height"
    shoot_x overview
    xdotool key Escape
    wait_for 50 overview_is false || fail "Escape did not leave the overview"
    kill "$behind_pid"

    quit_from_menu
}
