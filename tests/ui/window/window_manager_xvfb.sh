#!/usr/bin/env bash
# The real window under a real window manager: openbox on a private X server of 1024 x 768, with
# 40 pixels at the bottom kept free as a task bar would. The framed window (title bar and borders
# included) is centred on the desktop when first shown, and cannot be dragged larger than the
# screen less that bar.
#   window_manager_xvfb.sh PROGRAM
# Skipped when openbox is not installed (skip_or_fail: under CI=true it fails instead).
set -eu

[ $# -eq 1 ] || { echo "usage: $0 PROGRAM" >&2; exit 2; }
program=$1
. "$(dirname "$0")/../../harness/harness.sh"
skip_without_openbox yes

start_x_server 1024x768
start_openbox 40
start_program "$program"

# The framed window as "left top width height", from the client's place and the frame's extents;
# "not framed" while the window manager has not framed it.
framed() {
    if xprop -id "$main_window" _NET_FRAME_EXTENTS | grep -q '='; then
        outer "$main_window"
    else
        echo "not framed"
    fi
}

# Waits up to 5 s for the framed window to be at EXPECTED ("left top width height").
expect_outer() { wait_for 5 framed "$1" "$2"; }

# "centred" when the framed window is centred on the whole desktop, each half truncated (half the
# desktop less half the window). The frame is taken as openbox reports it: its title bar follows
# the theme's font (20 + 5 pixels high with one, 18 + 5 with another), and the window must be
# centred with whichever it has.
centring() {
    set -- $(framed)
    if [ "$1" = "not" ]; then
        echo "not framed"
        return
    fi
    set -- "$@" $((1024 / 2 - $3 / 2)) $((768 / 2 - $4 / 2))
    if [ "$1" -eq "$5" ] && [ "$2" -eq "$6" ]; then
        echo centred
    else
        echo "framed at $1 $2 $3 $4, centred would be at $5 $6"
    fi
}

wait_for 5 centring centred "first shown"

# Dragged far beyond the screen, it stops at the screen less the bar.
xdotool windowsize "$main_window" 2000 2000
expect_outer "0 0 1024 728" "dragged to 2000 x 2000"
echo "framed window centred and limited to the work area"
