# SPDX-License-Identifier: GPL-3.0-or-later
# The plasma host of the desktop table (tests/e2e/desktops sources this file): KDE Plasma 5.27 on X11, with
# KWin compositing and Plasma's system tray as the StatusNotifierItem host, on a dark panel (the breeze-dark
# desktop theme) with light windows (the BreezeLight colour scheme). Beyond what every host is checked for:
#   - Plasma finds the icon by name and draws it in its panel's colours, and after a switch of desktop
#     theme while the program runs the icon takes the new panel's colours;
#   - opening the panel adds nothing to Plasma's task manager;
#   - the glass over a striped wallpaper: opaque without KWin's blur, blurred (the stripes show, softened)
#     with it, and opaque again once the blur is unloaded;
#   - Escape and a click on the desktop close the panel; the tray menu is Plasma's own, read from the
#     program's menu over D-Bus, and its Open and Quit items work.
# Uses the table's helpers (fail, skip, missing_tool, the sni_* functions, appeared, settle_x, shoot_x,
# check_panel_x) and its variables (program, work, shots, fixture, width, height).

plasma_symbolic_icon=org.vandrell.vandrell-tray-symbolic

# The processes on the host's session bus: Plasma starts services through the bus, which leave their parent.
plasma_bus_pids() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.ListNames 2>/dev/null | sed -n 's/^ *string "\(:[^"]*\)"$/\1/p' |
        while read -r connection; do
            dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
                org.freedesktop.DBus.GetConnectionUnixProcessID "string:$connection" 2>/dev/null |
                sed -n 's/^ *uint32 //p'
        done | sort -u
}
# Whether the processes $@ have ended (a zombie has).
plasma_ended() {
    for pid; do
        case "$(ps -o stat= -p "$pid" 2>/dev/null)" in
        "" | Z*) ;;
        *) return 1 ;;
        esac
    done
}
# Ends every process of the session but its bus, and waits for them: Plasma writes its configuration as it
# ends, into the home the table removes.
plasma_end() {
    ending=$(plasma_bus_pids)
    for pid in $ending; do
        kill "$pid" 2>/dev/null || true
    done
    wait_for 100 plasma_ended $ending || fail "Plasma's processes did not end"
}
plasma_host_registered() {
    dbus-send --session --print-reply --dest=org.kde.StatusNotifierWatcher /StatusNotifierWatcher \
        org.freedesktop.DBus.Properties.Get string:org.kde.StatusNotifierWatcher \
        string:IsStatusNotifierHostRegistered 2>/dev/null | grep -q 'boolean true'
}
# Plasma's shown window of the type $1 (_NET_WM_WINDOW_TYPE_$1).
plasma_window() {
    for window in $(xdotool search --onlyvisible --class plasmashell 2>/dev/null); do
        xprop -id "$window" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q "_NET_WM_WINDOW_TYPE_$1\b" &&
            echo "$window" && return 0
    done
    return 1
}
# Plasma's panel, and its shown popup menu.
plasma_dock() {
    plasma_window DOCK
}
plasma_menu() {
    plasma_window POPUP_MENU
}
# Applies the desktop theme $1 while the program runs and waits for Plasma to draw its panel in it ($2 names
# the theme, $3 the switch, in the failures) and for the icon to stand out from that panel again.
switch_desktop_theme() {
    bar_before=$(plasma_bar_colour)
    plasma-apply-desktoptheme "$1" >>"$work/desktoptheme.log" 2>&1 || fail "$1 could not be applied"
    wait_for 150 plasma_bar_changed_from "$bar_before" || fail "Plasma's panel did not take $2"
    wait_for 100 plasma_icon_stands_out ||
        fail "after the switch $3 the icon kept its colours ($(plasma_icon_contrast $icon_rect)/10:1)"
}
plasma_script() {
    dbus-send --session --print-reply --dest=org.kde.plasmashell /PlasmaShell \
        org.kde.PlasmaShell.evaluateScript "string:$1" >/dev/null 2>&1
}
plasma_blur_effect() {
    dbus-send --session --print-reply --dest=org.kde.KWin /Effects "org.kde.kwin.Effects.$1" string:blur >/dev/null
}
plasma_blur_announced() {
    xprop -root _KDE_NET_WM_BLUR_BEHIND_REGION | grep -qv 'not found'
}
plasma_blur_gone() {
    ! plasma_blur_announced
}
# The wallpaper is shown once its plain colour is, in a corner, after Plasma's cross-fade.
plasma_wallpaper_shown() {
    [ "$(import -window root -crop 1x1+10+10 +repage -depth 8 -format '%[hex:p{0,0}]' info:)" = 8899AA ]
}
# Waits until the rectangle $1..$4 of the screen has looked the same for half a second.
plasma_settle() {
    settle_on "the screen at $*" 100 5 plasma_rect_hash "$@"
}
# A hash of the rectangle $1..$4 of the screen.
plasma_rect_hash() {
    import -window root -crop "$3x$4+$1+$2" +repage -format '%#' info:
}
# The contrast between the icon's glyph and the bar around it, within the rectangle $1..$4 of the screen, as
# ten times the WCAG ratio.
plasma_icon_contrast() {
    import -window root -crop "$3x$4+$1+$2" +repage -depth 8 -format '%c' histogram:info:- |
        histogram_contrast
}
plasma_icon_stands_out() {
    [ "$(plasma_icon_contrast $icon_rect)" -ge 30 ]
}
# The colour covering most of the icon's place: the panel's.
plasma_bar_colour() {
    set -- $icon_rect
    import -window root -crop "$3x$4+$1+$2" +repage -depth 8 -format '%c' histogram:info:- |
        sort -rn | head -n 1 | sed 's/.*#\([0-9A-Fa-f]\{6\}\).*/\1/'
}
plasma_bar_changed_from() {
    [ "$(plasma_bar_colour)" != "$1" ]
}
# How the glass lets the striped wallpaper through, along a line across the middle of the open panel,
# right of the rows' text: "RANGE STEP", the spread of its grey levels and the largest step between
# neighbouring pixels.
plasma_glass_profile() {
    set -- $(geometry "$panel")
    import -window root -crop "200x1+$(($1 + 150))+$(($2 + $4 / 2))" +repage -colorspace gray -depth 8 txt:- |
        awk -F'[()]' 'NR > 1 {
            split($2, v, ","); g = v[1] + 0
            if (n) { d = g - p; if (d < 0) d = -d; if (d > step) step = d }
            if (!n || g < low) low = g; if (!n || g > high) high = g
            p = g; n++ }
            END { print high - low, step }'
}
plasma_glass_opaque() {
    [ "$(plasma_glass_profile | cut -d' ' -f1)" -le 2 ]
}
# The stripes show through, and softened: no sharp edge as unblurred glass would show.
plasma_glass_blurred() {
    set -- $(plasma_glass_profile)
    [ "$1" -ge 4 ] && [ "$2" -le 4 ]
}
# Clicks the icon with button $1 (default 1).
plasma_click_icon() {
    button=${1:-1}
    set -- $icon_rect
    xdotool mousemove $(($1 + $3 / 2)) $(($2 + $4 / 2)) click "$button"
}
plasma_icon_drawn() {
    import -window root "$work/after.png"
    [ -n "$(appeared "$work/before.png" "$work/after.png" $tray_rect)" ]
}

plasma_host() {
    name=plasma edge=bottom step=0 panel=""
    reason=$(missing_tool Xvfb kwin_x11 kded5 plasmashell plasma-apply-colorscheme plasma-apply-desktoptheme \
        xdotool xwininfo xprop import convert dbus-daemon dbus-send) && skip "$reason"

    # A home of its own for everything of this host, also for the services the session bus starts.
    export HOME="$work/home" XDG_RUNTIME_DIR="$work/home/runtime"
    unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME WAYLAND_DISPLAY
    mkdir -p "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    export XDG_CURRENT_DESKTOP=KDE KDE_FULL_SESSION=true KDE_SESSION_VERSION=5
    # The built icons where Plasma looks the icon up by name, as an installed program has them.
    mkdir -p "$work/share"
    [ ! -d "$(dirname "$program")/icons/hicolor" ] || ln -s "$(dirname "$program")/icons" "$work/share/icons"
    export XDG_DATA_DIRS="$work/share:/usr/local/share:/usr/share"
    use_row_display
    start_session_bus

    # Light windows on a dark panel. BreezeLight is the default scheme, which the user's kdeglobals only
    # holds once a scheme has been applied.
    plasma-apply-colorscheme BreezeDark >/dev/null 2>&1 || true
    plasma-apply-colorscheme BreezeLight >"$work/colorscheme.log" 2>&1 ||
        fail "BreezeLight could not be applied"
    plasma-apply-desktoptheme breeze-dark >"$work/desktoptheme.log" 2>&1 ||
        fail "breeze-dark could not be applied"
    kwin_x11 >"$work/kwin.log" 2>&1 &
    pids="$pids $!"
    kded5 >"$work/kded.log" 2>&1 &
    pids="$pids $!"
    wait_for 300 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q window' || fail "KWin did not start"
    plasmashell >"$work/plasmashell.log" 2>&1 &
    pids="$pids $!"
    wait_for 600 plasma_host_registered ||
        fail "Plasma's system tray did not register as a StatusNotifierItem host"
    wait_for 300 plasma_dock >/dev/null || fail "Plasma's panel did not appear"
    tray=$(plasma_dock)
    tray_rect=$(geometry "$tray")
    set -- $tray_rect
    [ "$2" -gt $((height / 2)) ] || fail "Plasma's panel ($tray_rect) is not at the bottom"

    # A plain wallpaper with stripes 120 pixels wide where the panel opens (the screen is 1280 wide), which
    # show what the glass lets through; the panel without its clock, whose minutes would change the
    # screenshots.
    bottom=$((height - 80))
    convert -size "${width}x$height" 'xc:#8899aa' -fill '#262626' \
        -draw "rectangle 720,80 839,$bottom rectangle 960,80 1079,$bottom rectangle 1200,80 1279,$bottom" \
        -fill '#d9d9d9' -draw "rectangle 840,80 959,$bottom rectangle 1080,80 1199,$bottom" "$work/wallpaper.png"
    wait_for 300 plasma_script "
        panels().forEach(function (panel) {
            panel.widgets('org.kde.plasma.digitalclock').forEach(function (clock) { clock.remove(); });
        });
        desktops().forEach(function (desktop) {
            desktop.wallpaperPlugin = 'org.kde.image';
            desktop.currentConfigGroup = ['Wallpaper', 'org.kde.image', 'General'];
            desktop.writeConfig('Image', 'file://$work/wallpaper.png');
        });" || fail "Plasma did not take the wallpaper"
    wait_for 300 plasma_wallpaper_shown || fail "the wallpaper was not shown"
    plasma_settle $tray_rect
    # Everything started through the bus so far ends with the host.
    pids="$pids $(plasma_bus_pids)"
    import -window root "$work/before.png"

    QT_QPA_PLATFORM=xcb "$program" >"$work/vandrell.log" 2>&1 &
    program_pid=$!
    pids="$pids $program_pid"

    # The icon, by name, in the panel's colours.
    wait_for 150 sni_registered || fail "the program registered no StatusNotifierItem"
    check_sni_icon
    [ "$icon_name" = "$plasma_symbolic_icon" ] ||
        fail "the item must name the symbolic icon $plasma_symbolic_icon for Plasma to colour, not '$icon_name'"
    wait_for 100 plasma_icon_drawn || fail "the icon was not drawn in the panel"
    plasma_settle $tray_rect
    import -window root "$work/after.png"
    # The new icon takes the left end of the tray; the items to its right may shift by a pixel.
    set -- $(appeared "$work/before.png" "$work/after.png" $tray_rect)
    [ $# -eq 4 ] || fail "the icon vanished from the panel"
    # The glyph is square: the left end of what changed, with a little of the bar around it.
    icon_rect="$(($1 - 2)) $(($2 - 2)) $(($4 + 4)) $(($4 + 4))"
    echo "icon: drawn at the left end of $*"
    shoot_x tray-icon
    plasma_icon_stands_out ||
        fail "the icon does not stand out from the dark panel (contrast $(plasma_icon_contrast $icon_rect)/10:1)"

    # A switch of desktop theme while the program runs: Plasma draws its panel light, and the icon dark.
    switch_desktop_theme breeze-light "the light theme" "to a light panel"
    shoot_x light-theme
    switch_desktop_theme breeze-dark "the dark theme again" "back to a dark panel"
    plasma_settle $tray_rect
    import -window root "$work/closed.png"

    # A real click: Plasma calls the item's Activate with a position by the pointer.
    plasma_click_icon
    wait_for 100 find_panel >/dev/null || fail "no panel opened on a click on the icon"
    panel=$(find_panel)
    settle_x
    shoot_x panel-open
    check_panel_x "opened"
    # Plasma's task manager lists ordinary windows and leaves out utility windows and those that skip the
    # taskbar: the part of the panel left of the tray must look as it did before the panel opened.
    set -- $icon_rect
    task_manager="0 $(echo "$tray_rect" | cut -d' ' -f2) $(($1 - 8)) $(echo "$tray_rect" | cut -d' ' -f4)"
    import -window root "$work/open.png"
    [ -z "$(appeared "$work/closed.png" "$work/open.png" $task_manager)" ] ||
        fail "opening the panel changed Plasma's task manager: the panel must stay out of it"
    set -- $(geometry "$panel")
    opened="$*"

    stage_entry_x
    settle_x
    shoot_x staged
    check_panel_x "with the apply bar"
    set -- $opened $(geometry "$panel")
    [ $(($2 + $4)) -eq $(($6 + $8)) ] ||
        fail "the panel's bottom moved from $(($2 + $4)) to $(($6 + $8)) when the apply bar appeared"
    cmp -s /etc/hosts "$fixture" || fail "staging must not write /etc/hosts"

    # The glass, with the pointer off the panel: opaque while KWin blurs nothing, blurred once the effect
    # is loaded, opaque again once it is unloaded (KWin takes its announcement down a while later).
    xdotool mousemove 200 200
    plasma_blur_effect unloadEffect
    wait_for 100 plasma_blur_gone || fail "KWin kept announcing its blur after the effect was unloaded"
    wait_for 50 plasma_glass_opaque ||
        fail "without a blur the glass lets the wallpaper through ($(plasma_glass_profile))"
    plasma_blur_effect loadEffect
    wait_for 50 plasma_blur_announced || fail "KWin did not announce its blur"
    xprop -id "$panel" _KDE_NET_WM_BLUR_BEHIND_REGION | grep -qv 'not found' ||
        fail "the panel did not ask KWin to blur what lies behind it"
    wait_for 50 plasma_glass_blurred ||
        fail "with KWin's blur the glass does not show the wallpaper blurred ($(plasma_glass_profile))"
    echo "glass: with the blur, grey levels spread $(plasma_glass_profile | sed 's/ / with steps up to /')"
    shoot_x blurred
    plasma_blur_effect unloadEffect
    wait_for 100 plasma_glass_opaque ||
        fail "after the blur was unloaded the glass stayed translucent ($(plasma_glass_profile))"
    shoot_x unblurred

    # Escape closes the panel, and so does a click on the desktop.
    xdotool key Escape
    wait_for 30 panel_closed_x || fail "Escape did not close the panel"
    plasma_click_icon
    wait_for 50 find_panel >/dev/null || fail "a click on the icon did not open the panel again"
    panel=$(find_panel)
    wait_for 30 sh -c "xprop -id $panel _NET_WM_STATE | grep -q _NET_WM_STATE_FOCUSED" ||
        fail "the panel did not take the focus"
    xdotool mousemove 200 200 click 1
    wait_for 30 panel_closed_x || fail "a click on the desktop did not close the panel"

    # Plasma's tray menu, built from the program's menu over D-Bus: Open, then Quit.
    check_sni_menu
    plasma_click_icon 3
    wait_for 50 plasma_menu >/dev/null || fail "no menu opened at a right click on the icon"
    menu=$(plasma_menu)
    sleep 0.3
    shoot_x menu
    set -- $(geometry "$menu")
    inside "$@" 0 0 "$width" "$height" || fail "the menu ($*) is not fully on screen"
    xdotool mousemove $(($1 + $3 / 2)) $(($2 + $4 / 4)) click 1
    wait_for 50 find_panel >/dev/null || fail "the menu's first item did not open the panel"
    xdotool key Escape
    wait_for 30 panel_closed_x || fail "Escape did not close the panel"
    plasma_click_icon 3
    wait_for 50 plasma_menu >/dev/null || fail "no menu opened at a second right click on the icon"
    set -- $(geometry "$(plasma_menu)")
    xdotool mousemove $(($1 + $3 / 2)) $(($2 + $4 * 3 / 4)) click 1
    wait_for 50 sh -c "! kill -0 $program_pid 2>/dev/null" || fail "Quit Vandrell did not end the program"
    wait "$program_pid" || fail "the program ended with status $?"
    plasma_end
}
