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

# The X server tests/e2e/with-x-servers started for this row as DISPLAY; the row fails without one.
use_row_display() {
    DISPLAY=${VANDRELL_E2E_DISPLAY:-}
    [ -n "$DISPLAY" ] || fail "no X server was started for this host"
    export DISPLAY
}
