# SPDX-License-Identifier: GPL-3.0-or-later
# Shell functions the end-to-end scripts share; each sources this file (POSIX sh).

# Waits up to $1 tenths of a second for the command that follows to succeed.
wait_for() {
    tries=$1
    shift
    until "$@"; do
        tries=$((tries - 1))
        [ "$tries" -gt 0 ] || return 1
        sleep 0.1
    done
}

# Geometry of an X window as "X Y WIDTH HEIGHT".
geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
        /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}'
}

# The panel on an X server: the shown window of that title that is 360 wide (the tray icon's window has
# the title too).
find_panel() {
    for window in $(xdotool search --onlyvisible --name '^Vandrell$' 2>/dev/null); do
        [ "$(geometry "$window" | cut -d' ' -f3)" = 360 ] && echo "$window" && return 0
    done
    return 1
}

# A session bus of the row's own at $work/bus, its process added to $pids, which the sourcing script ends.
start_session_bus() {
    bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1 --address="unix:path=$work/bus")
    pids="$pids $(echo "$bus" | sed -n 2p)"
    DBUS_SESSION_BUS_ADDRESS=$(echo "$bus" | head -n 1)
    export DBUS_SESSION_BUS_ADDRESS
}

# A system bus that lets anyone own and call anything, listening where D-Bus clients look for the system bus
# (/run/dbus, which the row has mounted a folder of its own over), its process added to $pids.
start_open_system_bus() {
    cat >"$work/system-bus.conf" <<'EOF'
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path=/run/dbus/system_bus_socket</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_destination="*"/>
    <allow receive_sender="*"/>
  </policy>
</busconfig>
EOF
    pids="$pids $(dbus-daemon --config-file="$work/system-bus.conf" --fork --print-pid=1)"
}

# Ten times the WCAG contrast ratio in the colour histogram on standard input (ImageMagick's
# "histogram:info:-"): the bar is the colour covering most of the picture, the glyph the colour of at least
# three pixels that differs most from it.
histogram_contrast() {
    awk -F'[:(),]+' '
        function channel(c) { c /= 255; return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ^ 2.4 }
        function luminance(r, g, b) { return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b) }
        { n++; count[n] = $1 + 0; lum[n] = luminance($3, $4, $5); if (count[n] > count[bar]) bar = n }
        END {
            best = 1
            for (i = 1; i <= n; i++) {
                if (count[i] < 3) continue
                hi = lum[i] > lum[bar] ? lum[i] : lum[bar]; lo = lum[i] > lum[bar] ? lum[bar] : lum[i]
                ratio = (hi + 0.05) / (lo + 0.05)
                if (ratio > best) best = ratio
            }
            print int(best * 10)
        }'
}

# Waits up to $2 tenths of a second until the command after $3 has printed the same non-empty text $3 times
# after the first; fails the row, saying that $1 did not settle, when it does not.
settle_on() {
    what=$1 tries=$2 needed=$3 last="" same=0
    shift 3
    for _ in $(seq "$tries"); do
        now=$("$@")
        if [ -z "$now" ] || [ "$now" != "$last" ]; then
            same=0 last=$now
        elif [ "$same" -lt "$needed" ]; then
            same=$((same + 1))
        else
            return 0
        fi
        sleep 0.1
    done
    fail "$what did not settle"
}

# The X server tests/e2e/with-x-servers started for this row as DISPLAY; the row fails without one.
use_row_display() {
    DISPLAY=${VANDRELL_E2E_DISPLAY:-}
    [ -n "$DISPLAY" ] || fail "no X server was started for this host"
    export DISPLAY
}
