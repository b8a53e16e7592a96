#!/usr/bin/env bash
# Starts the real program on an X server of its own, waits for its window "Compound interest",
# closes it as a window manager's close box would, and expects exit code 0.
#   smoke_xvfb.sh PROGRAM CLOSE-WINDOW-HELPER
set -euo pipefail
program="$1"
close_window="$2"
work="$(mktemp -d)"
xvfb=""
app=""
cleanup() {
    if [ -n "$app" ]; then kill "$app" 2>/dev/null || true; wait "$app" 2>/dev/null || true; fi
    if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

# -displayfd: the server takes a free display number and writes it once it accepts clients.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
if [ ! -s "$work/display" ]; then
    echo "Xvfb did not start:" >&2
    cat "$work/xvfb.log" >&2
    exit 1
fi
export DISPLAY=":$(head -n 1 "$work/display")"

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
