#!/usr/bin/env bash
# The real window maximised under openbox on 1280 x 1024, with a dock window reserving 40 pixels at
# the bottom for a task bar: maximised, the framed window covers the work area exactly; restored,
# it has its earlier size back; dragged larger, before and after, it stops at the work area.
#   window_maximise_xvfb.sh PROGRAM PROBE
# Skipped when openbox is not installed (skip_or_fail: under CI=true it fails instead).
set -euo pipefail
program="$1"
probe="$2"
. "$(dirname "$0")/../xvfb_session.sh"
skip_without_openbox yes

start_x_server 1280x1024
start_openbox
"$probe" dock 40 > /dev/null &
session_pids="$! $session_pids"
for _ in $(seq 200); do
    xprop -root _NET_WORKAREA 2> /dev/null | grep -q '= 0, 0, 1280, 984' && break
    sleep 0.1
done
xprop -root _NET_WORKAREA | grep -q '= 0, 0, 1280, 984' \
    || { echo "the dock did not reserve its strip: $(xprop -root _NET_WORKAREA)" >&2; exit 1; }
work_area="0 0 1280 984"
start_program "$program"

# Waits up to 5 s for WHAT (a function printing a value) to print EXPECTED.
expect() { wait_for 50 "$@"; }
framed() { outer "$main_window"; }
client_size() { set -- $(client_geometry "$main_window"); echo "$3 $4"; }
maximised() {
    xprop -id "$main_window" _NET_WM_STATE | grep -c 'MAXIMIZED_VERT\|MAXIMIZED_HORZ' || true
}
# Asks openbox to maximise (1) or restore (0) the window, as its title bar button does, until the
# state shows: a request that comes while openbox is busy may go unheeded.
ask_state() {
    for _ in $(seq 5); do
        if [ "$1" = 1 ]; then "$probe" maximise "$main_window"; else "$probe" restore "$main_window"; fi
        for _ in $(seq 20); do
            [ "$(maximised)" = "$1" ] && return 0
            sleep 0.1
        done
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
