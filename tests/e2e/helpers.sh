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
