#!/usr/bin/env bash
# Inside an X session without a window manager: starts the program, waits for its main window,
# checks that the window carries the program's icon and draws with the Tahoma substitute from
# fonts-wine, asks the window to close as a window manager would, and expects exit code 0.
# Usage: start_and_close.sh PROGRAM CLOSE-WINDOW-TOOL
set -uo pipefail
program=$1
close_window=$2
tahoma=/usr/share/wine/fonts/tahoma.ttf

"$program" &
pid=$!
fail()
{
    echo "$1"
    kill "$pid" 2>/dev/null
    exit 1
}

window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Compound interest$' | head -n 1)
[ -n "$window" ] || fail "no window named \"Compound interest\" appeared within 30 seconds"
echo "window $window"

# The task bar shows _NET_WM_ICON; Qt sets it from the application's window icon. grep reads
# all of xprop's long output, as -q would stop early and fail the pipe.
xprop -id "$window" _NET_WM_ICON | grep 'Icon (48 x 48)' >/dev/null ||
    fail "the window carries no 48-pixel icon"
# FreeType maps the font files it draws with, so the map shows which Tahoma the program found.
grep -q " $tahoma\$" "/proc/$pid/maps" || fail "the program has not loaded $tahoma"

"$close_window" "$window" || fail "could not send the close request"
for _ in $(seq 300); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "the program still runs 30 seconds after its window was closed"
wait "$pid"
status=$?
echo "exit code $status"
[ "$status" -eq 0 ]
