#!/usr/bin/env bash
# Starts the real program on an X server of its own, waits for its window "Compound interest",
# closes it as a window manager's close box would, and expects exit code 0.
#   smoke_xvfb.sh PROGRAM CLOSE-WINDOW-HELPER
set -euo pipefail
program="$1"
close_window="$2"
. "$(dirname "$0")/../xvfb_session.sh"

start_x_server 1280x1024 ""

QT_QPA_PLATFORM=xcb timeout 60 "$program" &
app=$!
window="$(timeout 30 xdotool search --sync --onlyvisible --name '^Compound interest$' | head -n 1)"
if [ -z "$window" ]; then
    echo "no window named \"Compound interest\" appeared" >&2
    exit 1
fi
echo "window $window is up on $DISPLAY"

"$close_window" "$window"
status=0
wait "$app" || status=$?
app=""
echo "exit code $status"
[ "$status" -eq 0 ]
