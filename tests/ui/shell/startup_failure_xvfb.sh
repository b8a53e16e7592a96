#!/usr/bin/env bash
# The start-up failure box of the real program on a real X server, bare or under openbox: a
# library preloaded into the program (SHELL_FOREIGN_FAILURE in the environment) fails the making
# of the main window. The box, captioned "Application Error", opens with its frame in the centre
# of the work area (of the screen without a window manager), Enter closes it, and the program
# ends with exit code 1.
#   startup_failure_xvfb.sh PROGRAM STAND-IN [openbox]     (the desktop stand-in is not used)
# Exits 77 (skipped) when openbox is asked for and not installed.
set -euo pipefail
program="$1"
with_openbox="${3:-}"
library="${SHELL_FOREIGN_FAILURE:?the library that fails the start-up}"
. "$(dirname "$0")/../../harness/harness.sh"
skip_without_openbox "$with_openbox"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

start_x_server 1280x1024
[ -n "$with_openbox" ] && start_openbox
read_work_area "$with_openbox"

# A sanitizer's run time wants to be loaded first, which a preloaded library is instead.
LD_PRELOAD="$library" ASAN_OPTIONS="${ASAN_OPTIONS:-}:verify_asan_link_order=0" \
    QT_QPA_PLATFORM=xcb start_background "$program"
app=$started_pid
await_window 30 '^Application Error$' "$app" || fail "no start-up failure box appeared"
box="$window_id"

# The frame's centre within 3 pixels (6 half pixels) of the work area's, once it is framed.
box_centred() {
    read -r dx dy < <(off_centre "$box")
    [ ${dx#-} -le 6 ] && [ ${dy#-} -le 6 ]
}
centred=yes
poll_until 5 box_centred || centred=no
echo "box at $(outer "$box") in the work area $area_x $area_y $area_w $area_h:" \
    "$dx,$dy half pixels off its centre"
[ "$centred" = yes ] || fail "the box is $dx,$dy half pixels off the centre"

xdotool windowfocus --sync "$box" 2> /dev/null \
    || echo "note: the box could not be given the focus; Enter goes where the focus is"
xdotool key Return
status=0
wait "$app" || status=$?
forget_process "$app"
[ "$status" -eq 1 ] || fail "the program ended with exit code $status, not 1"
echo "start-up failure box in the centre; exit code 1 after Enter"
