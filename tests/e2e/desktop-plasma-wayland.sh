# SPDX-License-Identifier: GPL-3.0-or-later
# The plasma-wayland row of the desktop table (tests/e2e/desktops sources this file): KDE Plasma 5.27's Wayland
# session, KWin run headless (kwin_wayland --virtual, at scale 1 and, as plasma-wayland-2x, at scale 2) with plasmashell's system tray as the StatusNotifierItem
# host in its bottom bar, and the program as a Wayland client. Real input goes through KWin's fake input protocol
# (the build's vandrell-fake-input), screenshots through KWin's ScreenShot2 interface (kwin-screenshot.py), and
# what KWin knows of the panel's window (its geometry, whether it skips the task manager and the window switcher,
# whether it is active) through a KWin script. Checked:
#   - the icon stands out from the bar (at least 3:1);
#   - a click on it opens the panel above the bar, beside the icon, with KWin keeping it out of the task
#     manager and the window switcher, and the task manager looking as before;
#   - the panel's bottom stays beside the bar when the apply bar appears;
#   - Escape, a second click on the icon, a click on the desktop and another window taking the focus close it;
#   - the tray menu's Open and Quit items work.
# Uses the table's helpers (fail, skip, missing_tool, inside, overlap, the sni_* functions, appeared) and
# desktop-plasma.sh's (plasma_host_registered, plasma_bus_pids, plasma_end).

# Runs the KWin script $1 (JavaScript) and prints what it printed, one print a line.
kwin_script() {
    marker="vandrell-$(date +%s%N)"
    printf '%s\n' "$1" | sed "s/print(/print(\"$marker \" + /" >"$work/script.js"
    dbus-send --session --print-reply --dest=org.kde.KWin /Scripting org.kde.kwin.Scripting.loadScript \
        "string:$work/script.js" "string:$marker" >"$work/script-load.txt" 2>&1 || return 1
    id=$(awk '/int32/ {print $2}' "$work/script-load.txt")
    dbus-send --session --print-reply --dest=org.kde.KWin "/$id" org.kde.kwin.Script.run >/dev/null 2>&1 ||
        dbus-send --session --print-reply --dest=org.kde.KWin "/Scripting/Script$id" org.kde.kwin.Script.run \
            >/dev/null 2>&1
    # The script prints into KWin's log.
    wait_for 30 grep -q "js: $marker " "$work/kwin.log"
    dbus-send --session --print-reply --dest=org.kde.KWin /Scripting org.kde.kwin.Scripting.unloadScript \
        "string:$marker" >/dev/null 2>&1
    sed -n "s/^js: $marker //p" "$work/kwin.log"
}
# KWin's windows of the resource class $1 that are shown, as "X Y W H SKIP_TASKBAR SKIP_SWITCHER ACTIVE".
kwin_windows() {
    kwin_script "workspace.clientList().forEach(function (w) {
        if (w.resourceClass == '$1' && !w.minimized && !w.deleted)
            print(w.frameGeometry.x + ' ' + w.frameGeometry.y + ' ' + w.frameGeometry.width + ' '
                  + w.frameGeometry.height + ' ' + w.skipTaskbar + ' ' + w.skipSwitcher + ' ' + w.active);
    });
    print('end');" | grep -v '^end$'
}
kwin_panel() {
    kwin_windows "$app_id" | awk '$3 == 360' | head -n 1
}
kwin_panel_shown() {
    [ -n "$(kwin_panel)" ]
}
kwin_panel_gone() {
    [ -z "$(kwin_panel)" ]
}
kwin_panel_active() {
    [ "$(kwin_panel | cut -d' ' -f7)" = true ]
}
kwin_panel_taller_than() {
    [ "$(kwin_panel | cut -d' ' -f4)" -gt "$1" ]
}
kwin_bar() {
    kwin_script "workspace.clientList().forEach(function (w) {
        if (w.dock)
            print(w.frameGeometry.x + ' ' + w.frameGeometry.y + ' ' + w.frameGeometry.width + ' ' + w.frameGeometry.height);
    });
    print('end');" | grep -v '^end$' | head -n 1
}
kwin_bar_up() {
    [ -n "$(kwin_bar)" ]
}
# The whole screen into the PNG file $1. KWin takes it from the next frame it draws, which the pointer's move
# into the top right corner brings about; a screenshot that does not come in time is asked again.
kwin_shot() {
    for attempt in 1 2 3; do
        fake_input move $((width - 2)) 1
        fake_input move $((width - 1)) 0
        ! size=$(/usr/bin/python3 "$here/kwin-screenshot.py" "$work/shot.raw" 2>"$work/screenshot.log") || break
        [ "$attempt" -lt 3 ] || return 1
    done
    convert -size "$(echo "$size" | tr ' ' x)" -depth 8 "bgra:$work/shot.raw" -alpha off "$1"
}
shoot_kwin() {
    step=$((step + 1))
    kwin_shot "$shots/$name-$(printf %02d "$step")-$1.png"
}
# A hash of the rectangle $1..$4 of the screen as KWin shows it.
kwin_rect_hash() {
    kwin_shot "$work/settle.png" && convert "$work/settle.png" -crop "$3x$4+$1+$2" +repage -format '%#' info:
}
# Waits until the rectangle $1..$4 of the screen has looked the same for a third of a second.
kwin_settle() {
    settle_on "the screen at $*" 60 3 kwin_rect_hash "$@"
}
kwin_icon_drawn() {
    kwin_shot "$work/after.png" && [ -n "$(appeared "$work/before.png" "$work/after.png" $tray_rect)" ]
}
# Ten times the WCAG contrast of the icon's glyph against the bar around it, in the rectangle $2..$5 of the
# screenshot $1.
kwin_icon_contrast() {
    convert "$1" -crop "$4x$5+$2+$3" +repage -depth 8 -format '%c' histogram:info:- |
        histogram_contrast
}
fake_input() {
    echo "$*" >&7
    read -r answer <&8
    [ "$answer" = done ] || fail "the fake input answered '$answer'"
}
# A click on the icon, half a second after the last one (Plasma takes two quick ones for a double click).
kwin_click_icon() {
    sleep 0.5
    fake_input click "$icon_x" "$icon_y"
}
# The panel above the bottom bar, beside the icon, clear of the bar, left out of the task manager and the
# window switcher, and holding the focus.
check_panel_kwin() {
    when=$1
    wait_for 30 kwin_panel_active || true
    set -- $(kwin_panel)
    [ $# -eq 7 ] || fail "$when: KWin shows no panel"
    panel_rect="$1 $2 $3 $4"
    inside $panel_rect 0 0 "$width" "$height" || fail "$when: the panel ($panel_rect) is not fully on screen"
    ! overlap $panel_rect $tray_rect || fail "$when: the panel ($panel_rect) covers the bar ($tray_rect)"
    gap=$(($(echo "$tray_rect" | cut -d' ' -f2) - $2 - $4))
    [ "$gap" -ge 0 ] && [ "$gap" -le 12 ] || fail "$when: the panel must stand next to the bar, not $gap pixels away"
    [ "$1" -le "$icon_x" ] && [ "$icon_x" -lt $(($1 + $3)) ] ||
        fail "$when: the panel ($panel_rect) must stand above the icon (at x $icon_x)"
    [ "$5" = true ] || fail "$when: KWin lists the panel in the task manager (skipTaskbar $5)"
    [ "$6" = true ] || fail "$when: KWin lists the panel in the window switcher (skipSwitcher $6)"
    [ "$7" = true ] || fail "$when: the panel does not hold the focus"
}

# $1: the screen's scale (plasma-wayland at 1, plasma-wayland-2x at 2: Plasma's tray passes the position of a click
# in device pixels).
plasma_wayland_host() {
    scale=$1 step=0
    fake=$(dirname "$pointer")/vandrell-fake-input
    reason=$(missing_tool kwin_wayland kded5 plasmashell dbus-daemon dbus-send dbus-update-activation-environment \
        convert weston-flower) && skip "$reason"
    [ -x "$fake" ] || skip "no fake input client at $fake (the build needs plasma-wayland-protocols)"
    /usr/bin/python3 -c 'import dbus' 2>/dev/null || skip "python3-dbus is not installed"

    export HOME="$work/home" XDG_RUNTIME_DIR="$work/home/runtime"
    unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME DISPLAY WAYLAND_DISPLAY
    mkdir -p "$XDG_RUNTIME_DIR" "$work/share"
    chmod 700 "$XDG_RUNTIME_DIR"
    export XDG_CURRENT_DESKTOP=KDE KDE_FULL_SESSION=true KDE_SESSION_VERSION=5 XDG_SESSION_TYPE=wayland
    # The built icons where Plasma looks the icon up by name, as an installed program has them.
    [ ! -d "$(dirname "$program")/icons/hicolor" ] || ln -s "$(dirname "$program")/icons" "$work/share/icons"
    export XDG_DATA_DIRS="$work/share:/usr/local/share:/usr/share"
    start_session_bus

    # A copy of KWin, which carries no file capabilities (a container's bounding set may refuse them).
    cp "$(command -v kwin_wayland)" "$work/kwin_wayland"
    # Without the permission checks KWin serves its restricted interfaces (fake input, screenshots) to any client;
    # with them, only to programs whose desktop files name them. No screen locker: nothing here would unlock it.
    KWIN_WAYLAND_NO_PERMISSION_CHECKS=1 KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1 "$work/kwin_wayland" --no-lockscreen \
        --virtual --width "$width" --height "$height" --scale "$scale" --socket wayland-vandrell >"$work/kwin.log" 2>&1 &
    pids="$pids $!"
    wait_for 300 test -S "$XDG_RUNTIME_DIR/wayland-vandrell" || fail "KWin did not start"
    export WAYLAND_DISPLAY=wayland-vandrell QT_QPA_PLATFORM=wayland
    mkfifo "$work/input.in" "$work/input.out"
    "$fake" <"$work/input.in" >"$work/input.out" 2>"$work/input.log" &
    pids="$pids $!"
    exec 7>"$work/input.in" 8<"$work/input.out"
    read -r answer <&8
    [ "$answer" = ready ] || fail "the fake input did not start: $(cat "$work/input.log")"
    # The services the bus starts (Plasma's activity manager among them) see the same session.
    dbus-update-activation-environment HOME XDG_RUNTIME_DIR XDG_CURRENT_DESKTOP KDE_FULL_SESSION \
        KDE_SESSION_VERSION XDG_SESSION_TYPE XDG_DATA_DIRS WAYLAND_DISPLAY QT_QPA_PLATFORM
    kded5 >"$work/kded.log" 2>&1 &
    pids="$pids $!"
    plasmashell >"$work/plasmashell.log" 2>&1 &
    pids="$pids $!"
    wait_for 600 plasma_host_registered ||
        fail "Plasma's system tray did not register as a StatusNotifierItem host"
    # What Plasma started through the bus ends with the row, also when it fails.
    pids="$pids $(plasma_bus_pids)"
    wait_for 300 kwin_bar_up || fail "Plasma's bar did not appear"
    tray_rect=$(kwin_bar)
    set -- $tray_rect
    [ "$2" -gt $((height / 2)) ] || fail "Plasma's bar ($tray_rect) is not at the bottom"
    # The clock's minutes would change the screenshots.
    wait_for 300 plasma_script "panels().forEach(function (panel) {
            panel.widgets('org.kde.plasma.digitalclock').forEach(function (clock) { clock.remove(); });
        });" || fail "Plasma did not take the script"
    kwin_settle $tray_rect
    pids="$pids $(plasma_bus_pids)"

    kwin_shot "$work/before.png" || fail "KWin took no screenshot"

    "$program" >"$work/vandrell.log" 2>&1 &
    program_pid=$!
    pids="$pids $program_pid"
    wait_for 150 sni_registered || fail "the program registered no StatusNotifierItem"
    check_sni_icon
    wait_for 100 kwin_icon_drawn || fail "the icon was not drawn in the bar"
    kwin_settle $tray_rect
    kwin_shot "$work/after.png"
    set -- $(appeared "$work/before.png" "$work/after.png" $tray_rect)
    [ $# -eq 4 ] || fail "the icon vanished from the bar"
    # The glyph is square: the left end of what changed, with a little of the bar around it.
    icon_rect="$(($1 - 2)) $(($2 - 2)) $(($4 + 4)) $(($4 + 4))"
    icon_x=$(($1 + $4 / 2)) icon_y=$(($2 + $4 / 2))
    echo "icon: drawn at the left end of $*"
    shoot_kwin tray-icon
    contrast=$(kwin_icon_contrast "$work/after.png" $icon_rect)
    [ "$contrast" -ge 30 ] || fail "the icon does not stand out from the bar (contrast $contrast/10:1)"
    echo "icon: contrast $contrast/10:1 against the bar"
    cp "$work/after.png" "$work/closed.png"

    # A real click: Plasma calls the item's Activate with the click's position.
    kwin_click_icon
    wait_for 100 kwin_panel_shown || fail "no panel opened on a click on the icon"
    settle_on "the panel" 60 3 kwin_panel
    # The frame of the geometry it rests at is drawn a little later.
    sleep 0.3
    shoot_kwin panel-open
    check_panel_kwin opened
    echo "panel: opened at $panel_rect beside the bar at $tray_rect"
    # Plasma's task manager, left of the tray, looks as it did before the panel opened.
    set -- $icon_rect
    task_manager="0 $(echo "$tray_rect" | cut -d' ' -f2) $(($1 - 60)) $(echo "$tray_rect" | cut -d' ' -f4)"
    kwin_shot "$work/open.png"
    [ -z "$(appeared "$work/closed.png" "$work/open.png" $task_manager)" ] ||
        fail "opening the panel changed Plasma's task manager: the panel must stay out of it"
    opened=$panel_rect

    # The add-entry field, the panel's last section, takes myapp.test, which brings the apply bar.
    set -- $opened
    fake_input click $(($1 + $3 / 2)) $(($2 + $4 - 27))
    sleep 0.3
    fake_input type myapp.test
    fake_input key Return
    wait_for 50 kwin_panel_taller_than "$4" || fail "the panel did not grow when the entry was staged"
    settle_on "the panel" 60 3 kwin_panel
    sleep 0.3
    shoot_kwin staged
    check_panel_kwin "with the apply bar"
    set -- $opened $panel_rect
    [ $(($2 + $4)) -eq $(($6 + $8)) ] ||
        fail "the panel's bottom moved from $(($2 + $4)) to $(($6 + $8)) when the apply bar appeared"
    cmp -s /etc/hosts "$fixture" || fail "staging must not write /etc/hosts"

    fake_input key Escape
    wait_for 30 kwin_panel_gone || fail "Escape did not close the panel"
    kwin_click_icon
    wait_for 50 kwin_panel_shown || fail "a click on the icon did not open the panel again"
    check_panel_kwin "opened again"
    kwin_click_icon
    wait_for 30 kwin_panel_gone || fail "a click on the icon of the open panel did not close it"
    kwin_click_icon
    wait_for 50 kwin_panel_shown || fail "a third click on the icon did not open the panel"
    check_panel_kwin "opened a third time"
    fake_input click 200 200
    wait_for 30 kwin_panel_gone || fail "a click on the desktop did not close the panel"
    sleep 0.5
    kwin_click_icon
    wait_for 50 kwin_panel_shown || fail "a click on the icon did not open the panel after the desktop's click"
    # Another window taking the focus closes the panel.
    weston-flower >"$work/flower.log" 2>&1 &
    flower=$!
    pids="$pids $flower"
    wait_for 50 kwin_panel_gone || fail "the panel stayed open when another window took the focus"
    kill "$flower" 2>/dev/null || true

    check_sni_menu
    sni_menu_click "Open Vandrell"
    wait_for 50 kwin_panel_shown || fail "Open Vandrell did not open the panel"
    sni_menu_click "Quit Vandrell"
    wait_for 50 sh -c "! kill -0 $program_pid 2>/dev/null" || fail "Quit Vandrell did not end the program"
    wait "$program_pid" || fail "the program ended with status $?"
    exec 7>&- 8<&-
    plasma_end
}
