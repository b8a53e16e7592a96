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
. "$(dirname "$0")/../xvfb_session.sh"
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
expect_outer() { wait_for 50 framed "$1" "$2"; }

# Centred on the whole desktop, halves truncated: openbox's frame is 1 + 1 pixels wide and
# 20 + 5 high, so the framed window is 655 x 504.
expect_outer "185 132 655 504" "first shown"

# Dragged far beyond the screen, it stops at the screen less the bar.
xdotool windowsize "$main_window" 2000 2000
expect_outer "0 0 1024 728" "dragged to 2000 x 2000"
echo "framed window centred and limited to the work area"
