# SPDX-License-Identifier: GPL-3.0-or-later
# What the desktop table checks on an X11 bar that hosts StatusNotifierItems and draws their icons as it is
# given them (tests/e2e/desktops sources this file; desktop-lxqt.sh and desktop-mate.sh start the bars):
#   - the item names no icon, so that the host draws the program's pixels rather than the symbolic icon in
#     its file's grey, and the icon stands out from the bar by at least 3:1 (WCAG), with the built icons
#     where the host would find them by name, as an installed program has them; where the row can switch
#     the bar's theme while it runs, also in the dark theme and in the light one again;
#   - a real click opens the panel beside the icon, clear of the bar, out of the bar's task list;
#   - the panel keeps its edge when the apply bar appears;
#   - the host's tooltip does not stand over the open panel;
#   - Escape, another window taking the focus and a click on the desktop close the panel;
#   - the tray menu read over D-Bus holds Open and Quit, and Quit ends the program.
# Uses the table's helpers (fail, missing_tool, the sni_* functions, appeared, settle_x, shoot_x,
# check_panel_x, stage_entry_x) and its variables (program, work, shots, fixture, width, height).

# Sets up the host's home, display and session bus, with the built icons where hosts look icons up.
sni_bar_session() {
    export HOME="$work/home" XDG_RUNTIME_DIR="$work/home/runtime"
    unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME WAYLAND_DISPLAY
    mkdir -p "$XDG_RUNTIME_DIR" "$work/share"
    chmod 700 "$XDG_RUNTIME_DIR"
    [ ! -d "$(dirname "$program")/icons/hicolor" ] || ln -s "$(dirname "$program")/icons" "$work/share/icons"
    export XDG_DATA_DIRS="$work/share:/usr/local/share:/usr/share"
    use_row_display
    start_session_bus
    xsetroot -solid '#8899aa' 2>/dev/null || true
    openbox >"$work/openbox.log" 2>&1 &
    pids="$pids $!"
    wait_for 50 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q window' || fail "openbox did not start"
}

# The shown dock window of the class $1 that spans the screen's width at its top ($2 = top) or bottom.
sni_bar_dock() {
    for window in $(xdotool search --onlyvisible --class "$1" 2>/dev/null); do
        set -- $(geometry "$window") "$2"
        [ "$3" -ge "$width" ] || continue
        if [ "$5" = top ]; then [ "$2" -eq 0 ]; else [ $(($2 + $4)) -eq "$height" ]; fi && echo "$window" && return 0
    done
    return 1
}

# The icon's contrast with the bar, as a WCAG ratio with two decimals: the bar's colour is the most common
# colour of the icon's place $1..$4 grown by 4 pixels on each side, the icon's the median by luminance of
# the pixels in its place that differ from the bar's colour.
sni_bar_contrast() {
    import -window root -crop "$(($3 + 8))x$(($4 + 8))+$(($1 - 4))+$(($2 - 4))" +repage -depth 8 txt:- |
        awk -F'[:(),]+' -v w="$3" -v h="$4" '
        function channel(c) { c /= 255; return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ^ 2.4 }
        function luminance(r, g, b) { return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b) }
        NR > 1 {
            n++; x[n] = $1; y[n] = $2; r[n] = $4; g[n] = $5; b[n] = $6
            key = $4 "," $5 "," $6; if (++count[key] > count[bar]) bar = key
        }
        END {
            split(bar, c, ","); barLum = luminance(c[1], c[2], c[3])
            for (i = 1; i <= n; i++) {
                if (x[i] < 4 || y[i] < 4 || x[i] >= w + 4 || y[i] >= h + 4) continue
                d = (r[i] > c[1] ? r[i] - c[1] : c[1] - r[i]) + (g[i] > c[2] ? g[i] - c[2] : c[2] - g[i]) \
                    + (b[i] > c[3] ? b[i] - c[3] : c[3] - b[i])
                if (d > 24) lum[++m] = luminance(r[i], g[i], b[i])
            }
            if (!m) { print "0.00 none"; exit }
            # Insertion sort: an icon has a few hundred pixels.
            for (i = 2; i <= m; i++) { v = lum[i]; for (j = i - 1; j > 0 && lum[j] > v; j--) lum[j + 1] = lum[j]; lum[j + 1] = v }
            median = lum[int((m + 1) / 2)]
            hi = median > barLum ? median : barLum; lo = median > barLum ? barLum : median
            printf "%.2f %02x%02x%02x\n", (hi + 0.05) / (lo + 0.05), c[1], c[2], c[3]
        }'
}

sni_bar_icon_drawn() {
    import -window root "$work/after.png"
    [ -n "$(appeared "$work/before.png" "$work/after.png" $tray_rect)" ]
}
sni_bar_click_icon() {
    set -- $icon_rect
    xdotool mousemove $(($1 + $3 / 2)) $(($2 + $4 / 2)) click 1
}
sni_bar_focused() {
    xprop -id "$panel" _NET_WM_STATE | grep -q _NET_WM_STATE_FOCUSED ||
        [ "$(xdotool getwindowfocus 2>/dev/null)" = "$panel" ]
}
# The program takes a click on the icon within 300 ms of the panel closing on a loss of focus for the click
# that took the focus, so the next opening waits as long as a hand would.
sni_bar_open() {
    sleep 0.5
    sni_bar_click_icon
    wait_for 50 find_panel >/dev/null || fail "$1 did not open the panel"
    panel=$(find_panel)
    wait_for 30 sni_bar_focused || fail "the panel did not take the focus"
}
# A shown tooltip window that overlaps the panel.
sni_bar_tooltip_over_panel() {
    for window in $(xdotool search --onlyvisible --name '' 2>/dev/null); do
        xprop -id "$window" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_TOOLTIP || continue
        overlap $(geometry "$window") $(geometry "$panel") && return 0
    done
    return 1
}

sni_bar_stands_out() {
    [ "$(sni_bar_contrast $icon_rect | cut -d' ' -f1 | tr -d .)" -ge 300 ]
}
# The colour of the bar beside the icon.
sni_bar_beside_icon() {
    set -- $icon_rect
    import -window root -crop "1x1+$(($1 - 3))+$(($2 + $4 / 2))" +repage -depth 8 -format '%[hex:p{0,0}]' info:
}
sni_bar_changed_from() {
    [ "$(sni_bar_beside_icon)" != "$1" ]
}
# The bar switched to its dark theme and back while the program runs: the icon stands out again each time.
sni_bar_follows_themes() {
    for theme in dark light; do
        before=$(sni_bar_beside_icon)
        "$switch_theme" "$theme"
        wait_for 100 sni_bar_changed_from "$before" || fail "the bar did not take its $theme theme"
        wait_for 100 sni_bar_stands_out ||
            fail "after a switch to the $theme theme the icon does not stand out: $(sni_bar_contrast $icon_rect)"
        set -- $(sni_bar_contrast $icon_rect)
        echo "icon: in the $theme theme, contrast $1:1 against the bar's #$2"
        shoot_x "$theme-theme"
    done
    import -window root "$work/after.png"
}

# The row, once the bar runs: $1 names the desktop as its session does (XDG_CURRENT_DESKTOP), $2 is the
# dock window holding the tray, $3 the rectangle of the bar's task list "X Y W H"; $4, where given, a
# command that switches the bar to its dark or light theme (its argument) while it runs.
sni_bar_row() {
    desktop=$1 tray=$2 task_list=$3 switch_theme=${4:-}
    tray_rect=$(geometry "$tray")
    import -window root "$work/before.png"

    XDG_CURRENT_DESKTOP=$desktop QT_QPA_PLATFORM=xcb "$program" >"$work/vandrell.log" 2>&1 &
    program_pid=$!
    pids="$pids $program_pid"
    wait_for 150 sni_registered || fail "the program registered no StatusNotifierItem"
    check_sni_icon
    [ -z "$icon_name" ] || fail "the item names the icon '$icon_name', which this host draws in its file's grey"
    wait_for 100 sni_bar_icon_drawn || fail "the icon was not drawn in the bar"
    sleep 1
    import -window root "$work/after.png"
    set -- $(appeared "$work/before.png" "$work/after.png" $tray_rect)
    [ $# -eq 4 ] || fail "the icon vanished from the bar"
    # The new icon takes the left end of what changed, where the items beside it moved to make room.
    icon_rect="$1 $2 $4 $4"
    shoot_x tray-icon
    set -- $(sni_bar_contrast $icon_rect)
    echo "icon: at $icon_rect, contrast $1:1 against the bar's #$2"
    [ "$(echo "$1" | tr -d .)" -ge 300 ] || fail "the icon does not stand out from the bar: $1:1 against #$2"
    [ -z "$switch_theme" ] || sni_bar_follows_themes


    sni_bar_open "a click on the icon"
    settle_x
    shoot_x panel-open
    check_panel_x "opened"
    set -- $(geometry "$panel") $icon_rect
    [ "$1" -le $(($5 + $7 / 2)) ] && [ $(($5 + $7 / 2)) -lt $(($1 + $3)) ] ||
        fail "the panel ($1 $2 $3 $4) does not stand beside the icon ($icon_rect)"
    opened="$1 $2 $3 $4"
    import -window root "$work/open.png"
    [ -z "$(appeared "$work/after.png" "$work/open.png" $task_list)" ] ||
        fail "opening the panel changed the bar's task list ($task_list): the panel must stay out of it"
    # The pointer rests on the icon, where the host shows its tooltip after a moment.
    sleep 1.5
    ! sni_bar_tooltip_over_panel || fail "the host's tooltip stands over the open panel"

    stage_entry_x
    settle_x
    shoot_x staged
    check_panel_x "with the apply bar"
    set -- $opened $(geometry "$panel")
    if [ "$edge" = top ]; then
        [ "$2" -eq "$6" ] || fail "the panel's top moved from $2 to $6 when the apply bar appeared"
    else
        [ $(($2 + $4)) -eq $(($6 + $8)) ] ||
            fail "the panel's bottom moved from $(($2 + $4)) to $(($6 + $8)) when the apply bar appeared"
    fi
    cmp -s /etc/hosts "$fixture" || fail "staging must not write /etc/hosts"

    xdotool key Escape
    wait_for 30 panel_closed_x || fail "Escape did not close the panel"
    sni_bar_open "a second click on the icon"
    xdotool mousemove 640 400 click 1
    wait_for 30 panel_closed_x || fail "a click on the desktop did not close the panel"
    sni_bar_open "a third click on the icon"
    xev -geometry 200x100+100+100 >/dev/null 2>&1 &
    other=$!
    pids="$pids $other"
    wait_for 30 panel_closed_x || fail "the panel stayed open when another window took the focus"
    kill "$other" 2>/dev/null || true

    check_sni_menu
    sni_menu_click "Open Vandrell"
    wait_for 50 find_panel >/dev/null || fail "Open Vandrell did not open the panel"
    sni_menu_click "Quit Vandrell"
    wait_for 50 sh -c "! kill -0 $program_pid 2>/dev/null" || fail "Quit Vandrell did not end the program"
    wait "$program_pid" || fail "the program ended with status $?"
}
