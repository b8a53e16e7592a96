#!/usr/bin/env bash
# On an X server without a window manager (DISPLAY): starts the program, waits for its main
# window, checks that the window carries the program's icon and draws with the Tahoma substitute
# from fonts-wine, asks the window to close as a window manager would, and expects exit code 0.
# Usage: start_and_close.sh PROGRAM CLOSE-WINDOW-TOOL
set -uo pipefail
program=$1
close_window=$2
tahoma=/usr/share/wine/fonts/tahoma.ttf
. "$(dirname "$0")/../harness/harness.sh"

start_background "$program"
pid=$started_pid

await_window 30 '^Compound interest$' || fail "no window named \"Compound interest\" appeared within 30 seconds"
window="$window_id"
echo "window $window"

# The task bar shows _NET_WM_ICON; Qt sets it from the application's window icon. grep reads
# all of xprop's long output, as -q would stop early and fail the pipe.
xprop -id "$window" _NET_WM_ICON | grep 'Icon (48 x 48)' >/dev/null ||
    fail "the window carries no 48-pixel icon"
# FreeType maps the font files it draws with, so the map shows which Tahoma the program found.
grep -q " $tahoma\$" "/proc/$pid/maps" || fail "the program has not loaded $tahoma"

"$close_window" "$window" || fail "could not send the close request"
ended() { ! kill -0 "$pid" 2>/dev/null; }
poll_until 30 ended || fail "the program still runs 30 seconds after its window was closed"
wait "$pid"
status=$?
forget_process "$pid"
echo "exit code $status"
[ "$status" -eq 0 ]
