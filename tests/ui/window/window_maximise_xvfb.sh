#!/usr/bin/env bash
# The real window maximised under openbox on 1280 x 1024, with a dock window reserving 40 pixels at
# the bottom for a task bar: maximised, the framed window covers the work area exactly; restored,
# it has its earlier size back; dragged larger, before and after, it stops at the work area.
#   window_maximise_xvfb.sh PROGRAM STAND-IN
# Skipped when openbox is not installed (skip_or_fail: under CI=true it fails instead).
set -euo pipefail
program="$1"
stand_in="$2"
. "$(dirname "$0")/../../harness/harness.sh"
skip_without_openbox yes

start_x_server 1280x1024
start_openbox
start_background "$stand_in" dock 40 > /dev/null
strip_reserved() { xprop -root _NET_WORKAREA 2> /dev/null | grep -q '= 0, 0, 1280, 984'; }
poll_until 20 strip_reserved \
    || { echo "the dock did not reserve its strip: $(xprop -root _NET_WORKAREA)" >&2; exit 1; }
work_area="0 0 1280 984"
start_program "$program"

# Waits up to 5 s for WHAT (a function printing a value) to print EXPECTED.
expect() { wait_for 5 "$@"; }
framed() { outer "$main_window"; }
client_size() { set -- $(client_geometry "$main_window"); echo "$3 $4"; }
maximised() {
    xprop -id "$main_window" _NET_WM_STATE | awk '/MAXIMIZED_VERT|MAXIMIZED_HORZ/ { n++ } END { print n + 0 }'
}
is_maximised() { [ "$(maximised)" = "$1" ]; }
# Asks openbox to maximise (1) or restore (0) the window, as its title bar button does, until the
# state shows: a request that comes while openbox is busy may go unheeded.
ask_state() {
    for _ in $(seq 5); do
        if [ "$1" = 1 ]; then "$stand_in" maximise "$main_window"; else "$stand_in" restore "$main_window"; fi
        poll_until 2 is_maximised "$1" && return 0
    done
    echo "FAIL: openbox did not take the request to $2" >&2
    exit 1
}

expect client_size "653 479" "first shown"
xdotool windowsize "$main_window" 3000 3000
expect framed "$work_area" "dragged to 3000 x 3000"

xdotool windowsize "$main_window" 700 500
expect client_size "700 500" "made 700 x 500"
ask_state 1 maximise
expect framed "$work_area" "maximised"
echo "maximised: $(framed), frame $(xprop -id "$main_window" _NET_FRAME_EXTENTS)"

ask_state 0 restore
expect client_size "700 500" "restored"
xdotool windowsize "$main_window" 3000 3000
expect framed "$work_area" "dragged to 3000 x 3000 after restoring"
echo "maximised over the whole work area, and never dragged beyond it"
