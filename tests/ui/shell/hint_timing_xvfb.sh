#!/usr/bin/env bash
# The real program's hints on a real X server, timed by watching the hint window being mapped and
# unmapped. Only what no load can break is checked, every figure being timed from before the
# program could have seen the pointer move: resting on "(4) Compounded times/yr"'s field shows
# its hint no sooner than 500 ms later, and it goes no sooner than 2500 ms after that; moving
# straight on to "(3) Interest in %"'s field while the hint is up shows that field's hint, which
# then stays its own 2500 ms. The exact pauses are the unit test's, on a clock of its own.
#   hint_timing_xvfb.sh PROGRAM STAND-IN [openbox]
# Exits 77 (skipped) when openbox is asked for and not installed.
set -euo pipefail
program="$1"
stand_in="$2"
with_openbox="${3:-}"
. "$(dirname "$0")/../../harness/harness.sh"
skip_without_openbox "$with_openbox"

start_x_server 1280x1024
[ -n "$with_openbox" ] && start_openbox
start_program "$program"
xdotool windowactivate --sync "$main_window" 2> /dev/null || xdotool windowfocus --sync "$main_window" # without a window manager
set -- $(client_geometry "$main_window")
# The middles of Edit4 and Edit3, and a spot of the bare window between the boxes (the client
# area starts 20 pixels in).
hinted="$(($1 + 20 + 532)) $(($2 + 20 + 50))"
next="$(($1 + 20 + 382)) $(($2 + 20 + 50))"
bare="$(($1 + 20 + 300)) $(($2 + 20 + 160))"

"$stand_in" hint-times 3 $hinted $next $bare | tee "$harness_work/times"
# Every round must keep every lower bound; -1 (never came) fails them.
if ! awk -F'[ =]' '
    function fail(what) { print "FAIL: round " NR ": " what >"/dev/stderr"; bad = 1 }
    $2 < 0 { fail("the hint never showed") }
    $2 >= 0 && $2 < 500 { fail("the hint did not wait its 500 ms pause") }
    $4 < 500 + 2500 { fail("the hint went before its 2500 ms were up") }
    $6 < 2500 { fail("the next control'"'"'s hint went before its 2500 ms were up") }
    END { exit bad }' "$harness_work/times"; then
    exit 1
fi
echo "hints wait their pause and stay their time"
