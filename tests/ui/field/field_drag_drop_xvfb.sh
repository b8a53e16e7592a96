#!/usr/bin/env bash
# The real window's Edit1 and a QLineEdit at its default settings in another program, side by side
# on one X server, driven alike with xdotool:
# - "hello brave world" typed, "brave" double-clicked, then half a second later pressed on and
#   dragged to the left end: both select anew from the press and keep their text;
# - "42" dragged over from a third program and dropped at the left end: both take it in there.
# Each field's text is read back through the clipboard, its selection through the primary one.
#   field_drag_drop_xvfb.sh PROGRAM PEER
set -euo pipefail
program="$1"
peer="$2"
. "$(dirname "$0")/../xvfb_session.sh"
command -v xclip > /dev/null || skip_or_fail "xclip is not installed"

start_x_server 1280x1024
start_program "$program"
xdotool windowmove --sync "$main_window" 40 40
QT_QPA_PLATFORM=xcb "$peer" line "" &
session_pids="$! $session_pids"
line_window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$!" --name '^line edit$' | head -n 1)
xdotool windowmove --sync "$line_window" 40 700
QT_QPA_PLATFORM=xcb "$peer" source 42 > "$session_work/drag.out" &
session_pids="$! $session_pids"
source_window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$!" --name '^drag source$' | head -n 1)
xdotool windowmove --sync "$source_window" 600 700

# The left edge of each field on the screen: Edit1 lies at (19, 40) in Panel5, which lies at the
# window's client area, 20 pixels in.
left_top() { xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $NF }
    /Absolute upper-left Y/ { y = $NF } END { print x, y }'; }
read -r x y < <(left_top "$main_window")
edit1="$((x + 20 + 19)) $((y + 20 + 40))"
read -r x y < <(left_top "$line_window")
line="$x $y"

# A point X pixels into a field whose top-left corner is LEFT TOP, at mid-height.
point() { echo $(($1 + $3)) $(($2 + 10)); }
primary() { xclip -o -selection primary 2> /dev/null || true; }
text_of() {
    xdotool mousemove $(point $1 $2 90) click 1 key ctrl+a ctrl+c
    sleep 0.3
    xclip -o -selection clipboard
}

fails=0
check() { # WHAT ACTUAL EXPECTED
    if [ "$2" = "$3" ]; then
        echo "ok: $1: \"$2\""
    else
        echo "FAIL: $1: \"$2\", expected \"$3\"" >&2
        fails=$((fails + 1))
    fi
}

for field in edit1 line; do
    corner=${!field}
    xdotool mousemove $(point $corner 50) click 1 key ctrl+a BackSpace
    xdotool type --delay 20 "hello brave world"
    # "brave" lies some 25 to 53 pixels into the field at the design face.
    xdotool mousemove $(point $corner 40) click --repeat 2 --delay 80 1
    sleep 0.3
    check "$field: double-clicked" "$(primary)" "brave"
    sleep 0.5
    xdotool mousemove $(point $corner 40) mousedown 1
    for x in 35 25 15 5 3; do xdotool mousemove $(point $corner $x); sleep 0.05; done
    xdotool mouseup 1
    sleep 0.3
    eval "${field}_reselected=\$(primary)"
    check "$field: pressed on the selection and dragged to the left end" "$(text_of $corner)" \
        "hello brave world"

    xdotool mousemove $(point 600 700 40) mousedown 1
    sleep 0.2
    for x in 550 400 250 100; do xdotool mousemove $(point $x 700 40); sleep 0.1; done
    for x in 30 10 4 3; do xdotool mousemove $(point $corner $x); sleep 0.1; done
    xdotool mouseup 1
    sleep 0.5
    check "$field: 42 dropped from another program" "$(text_of $corner)" "42hello brave world"
    check "$field: the drag's end, as its source saw it" "$(tail -n 1 "$session_work/drag.out")" copy
done
check "selected anew from the press, as in the QLineEdit" "$edit1_reselected" "$line_reselected"
[ "$fails" = 0 ]
