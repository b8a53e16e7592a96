#!/usr/bin/env bash
# The calculator's Windows behaviours under wine, checked from inside by its behaviour probe
# (tests/windows/behaviour_probe.cpp), which asks this script for what only the outside can do:
#   dclick X Y          a real double click at (X, Y) on the screen, through the X server;
#   drag X1 Y1 X2 Y2    a real drag with the left button from (X1, Y1) to (X2, Y2).
# Usage: behaviour_test.sh APP-FOLDER PROBE-EXE QT6TEST-DLL, with DISPLAY and WINEPREFIX set up
# (scripts/test-windows.sh). Prints one "ok" or "FAILED" line a check; exits 1 if any failed.
set -euo pipefail
app="$1" probe_exe="$2" qt_test="$3"
tmp="$(mktemp -d /tmp/compound-behaviour.XXXXXX)"
trap 'rm -rf "$tmp"' EXIT

cp -r "$app" "$tmp/app"
cp "$probe_exe" "$tmp/app/compound-interest.exe"
cp "$qt_test" "$tmp/app/"
mkdir -p "$tmp/probe"
export COMPOUND_PROBE_DIR
COMPOUND_PROBE_DIR="$(winepath -w "$tmp/probe")"

(cd "$tmp/app" && exec wine ./compound-interest.exe > "$tmp/probe.log" 2>&1) &
probe_pid=$!
handled=0
for _ in $(seq 1800); do
    if [ -f "$tmp/probe/ask.txt" ]; then
        mapfile -t asks < "$tmp/probe/ask.txt"
        while [ "$handled" -lt "${#asks[@]}" ]; do
            read -r _ name x y x2 y2 <<< "${asks[$handled]%$'\r'}"
            case "$name" in
                dclick) xdotool mousemove "$x" "$y" click --repeat 2 --delay 80 1 ;;
                drag)
                    xdotool mousemove "$x" "$y" sleep 0.3 mousedown 1 sleep 0.3 \
                        mousemove $(((x + x2) / 2)) $(((y + y2) / 2)) sleep 0.3 \
                        mousemove "$x2" "$y2" sleep 0.5 mouseup 1
                    ;;
            esac
            touch "$tmp/probe/$name.done"
            handled=$((handled + 1))
        done
    fi
    kill -0 "$probe_pid" 2> /dev/null || break
    sleep 0.1
done
status=0
if kill -0 "$probe_pid" 2> /dev/null; then
    kill "$probe_pid" 2> /dev/null || true
    echo "FAILED  the behaviour probe ended within 3 minutes"
    status=1
else
    wait "$probe_pid" || { echo "FAILED  the behaviour probe's exit code $?"; status=1; }
fi
if [ -f "$tmp/probe/behaviour.txt" ]; then
    # Written in Windows' text mode.
    sed -i 's/\r$//' "$tmp/probe/behaviour.txt"
    grep -v '^end$' "$tmp/probe/behaviour.txt" || true
    grep -q '^FAILED' "$tmp/probe/behaviour.txt" && status=1
    grep -q '^end$' "$tmp/probe/behaviour.txt" || { echo "FAILED  the behaviour probe ran to its end"; status=1; }
else
    echo "FAILED  the behaviour probe wrote its results"
    cat "$tmp/probe.log"
    status=1
fi
exit "$status"
