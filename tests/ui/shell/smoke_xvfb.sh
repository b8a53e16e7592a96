#!/usr/bin/env bash
# Starts the real program on an X server of its own, waits for its window "Compound interest",
# closes it as a window manager's close box would, and expects exit code 0.
#   smoke_xvfb.sh PROGRAM CLOSE-WINDOW-HELPER
set -euo pipefail
program="$1"
close_window="$2"
. "$(dirname "$0")/../../harness/harness.sh"

start_x_server 1280x1024 ""

QT_QPA_PLATFORM=xcb start_background timeout 60 "$program"
app=$started_pid
if ! await_window 30 '^Compound interest$'; then
    echo "no window named \"Compound interest\" appeared" >&2
    exit 1
fi
window="$window_id"
echo "window $window is up on $DISPLAY"

"$close_window" "$window"
status=0
wait "$app" || status=$?
forget_process "$app"
echo "exit code $status"
[ "$status" -eq 0 ]
