#!/usr/bin/env bash
# How long the real program's hints stay up, timed on a real X server by watching the hint
# window being mapped and unmapped: resting on "(4) Compounded times/yr"'s field shows its hint
# after about 500 ms; the hint goes 2500 ms after it came, and at once when the pointer moves to
# a spot with no hint (Qt's own tool tips linger 300 ms more). The tolerances leave room for a
# busy machine while telling those 300 ms apart.
#   hint_timing_xvfb.sh PROGRAM PROBE [openbox]
# Exits 77 (skipped) when openbox is asked for and not installed.
set -euo pipefail
program="$1"
probe="$2"
with_openbox="${3:-}"
. "$(dirname "$0")/../xvfb_session.sh"
skip_without_openbox "$with_openbox"

start_x_server 1280x1024
[ -n "$with_openbox" ] && start_openbox
start_program "$program"
xdotool windowactivate --sync "$main_window" 2> /dev/null || xdotool windowfocus --sync "$main_window"
set -- $(client_geometry "$main_window")
# Edit4's middle, and a spot of the bare window between the boxes (the client area starts 20
# pixels in).
hinted="$(($1 + 20 + 532)) $(($2 + 20 + 50))"
bare="$(($1 + 20 + 300)) $(($2 + 20 + 160))"

"$probe" hint-times 3 $hinted $bare | tee "$session_work/times"
# The middle of the three rounds, for each figure.
median() {
    sed -n "s/.*$1=\([-0-9]*\).*/\1/p" "$session_work/times" | sort -n | sed -n 2p
}
status=0
check() { # NAME LOW HIGH
    value=$(median "$1")
    if [ "$value" -lt "$2" ] || [ "$value" -gt "$3" ]; then
        echo "FAIL: $1 is $value ms (median), expected $2 to $3" >&2
        status=1
    fi
}
check shown_after 400 750
check stays 2380 2620
check gone_after_move 0 150
# And no round may be far out.
if awk -F'[ =]' '$4 < 2300 || $4 > 2800 || $6 < 0 || $6 > 250 { bad = 1 } END { exit !bad }' \
    "$session_work/times"; then
    echo "FAIL: a round is far out of time" >&2
    status=1
fi
[ "$status" -eq 0 ] && echo "hints come and go on time"
exit "$status"
