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
. "$(dirname "$0")/../../harness/harness.sh"
command -v xclip > /dev/null || skip_or_fail "xclip is not installed"

start_x_server 1280x1024
start_program "$program"
xdotool windowmove --sync "$main_window" 40 40
QT_QPA_PLATFORM=xcb start_background "$peer" line ""
await_window 30 '^line edit$' "$started_pid" || fail "the line edit's window did not appear"
line_window=$window_id
xdotool windowmove --sync "$line_window" 40 700
drag_out="$harness_work/drag.out"
QT_QPA_PLATFORM=xcb start_background "$peer" source 42 > "$drag_out"
await_window 30 '^drag source$' "$started_pid" || fail "the drag source's window did not appear"
source_window=$window_id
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
selection_text() { # SELECTION: its text, or a note that no client holds it
    xclip -o -selection "$1" 2> /dev/null || echo "(no $1 selection)"
}
primary() { selection_text primary; }

# Gives the selection $1 (clipboard or primary) to xclip, holding "marker", so that a program
# taking it afterwards shows as the marker's going. xclip ends on its own when it loses it.
echo marker > "$harness_work/marker"
marker_owner=""
offer_marker() { # SELECTION
    stop_process "$marker_owner"
    start_background xclip -selection "$1" -quiet -i "$harness_work/marker" 2> /dev/null
    marker_owner=$started_pid
    wait_until 5 "xclip did not take the $1 selection" selection_holds "$1" marker
}
selection_holds() { [ "$(selection_text "$1")" = "$2" ]; }
selection_taken() { ! selection_holds "$1" marker && ! selection_holds "$1" "(no $1 selection)"; }

# Sets copied to the field's whole text, copied out with Ctrl+C once xclip holds the clipboard:
# the copy is there once the clipboard has left xclip.
copy_text_of() { # LEFT TOP
    offer_marker clipboard
    xdotool mousemove $(point $1 $2 90) click 1 key ctrl+a ctrl+c
    wait_until 10 "nothing was copied from the field" selection_taken clipboard
    copied="$(selection_text clipboard)"
}

# True once the primary selection is a new one, other than "brave", and read the same twice in a
# row: Edit1 offers its selection at every step of a drag, the QLineEdit at the release.
previous_primary=""
primary_settled() {
    local now
    now="$(primary)"
    [ "$now" != brave ] && [ "$now" = "$previous_primary" ] && return 0
    previous_primary=$now
    return 1
}

# True once the drag source has printed LINES lines: "dragging" at the press, its end after.
drag_printed() { [ "$(wc -l < "$drag_out")" -ge "$1" ]; }

fails=0
check() { # WHAT ACTUAL EXPECTED
    if [ "$2" = "$3" ]; then
        echo "ok: $1: \"$2\""
    else
        echo "FAIL: $1: \"$2\", expected \"$3\"" >&2
        fails=$((fails + 1))
    fi
}

drags=0
for field in edit1 line; do
    corner=${!field}
    xdotool mousemove $(point $corner 50) click 1 key ctrl+a BackSpace
    xdotool type --delay 20 "hello brave world"
    # "brave" lies some 25 to 53 pixels into the field at the design face.
    offer_marker primary
    xdotool mousemove $(point $corner 40) click --repeat 2 --delay 80 1
    poll_until 5 selection_taken primary \
        || echo "the double click offered no primary selection within 5 s" >&2
    check "$field: double-clicked" "$(primary)" "brave"
    # Half a second on, so that the press is not taken for a third click.
    sleep 0.5
    xdotool mousemove $(point $corner 40) mousedown 1
    # The pointer moves in steps a hand's pace apart, each seen by the field on its own.
    for x in 35 25 15 5 3; do xdotool mousemove $(point $corner $x); sleep 0.05; done
    xdotool mouseup 1
    previous_primary=""
    poll_until 5 primary_settled \
        || echo "the press and drag offered no new primary selection within 5 s" >&2
    eval "${field}_reselected=\$(primary)"
    copy_text_of $corner
    check "$field: pressed on the selection and dragged to the left end" "$copied" \
        "hello brave world"

    drags=$((drags + 1))
    xdotool mousemove $(point 600 700 40) mousedown 1
    wait_until 10 "the drag source did not take the press" drag_printed $((2 * drags - 1))
    # Steps a hand's pace apart: the source tells the target each position and waits for its
    # answer before it tells the next.
    for x in 550 400 250 100; do xdotool mousemove $(point $x 700 40); sleep 0.1; done
    for x in 30 10 4 3; do xdotool mousemove $(point $corner $x); sleep 0.1; done
    xdotool mouseup 1
    poll_until 10 drag_printed $((2 * drags)) \
        || echo "the drag source printed no end of its drag within 10 s" >&2
    copy_text_of $corner
    check "$field: 42 dropped from another program" "$copied" "42hello brave world"
    check "$field: the drag's end, as its source saw it" "$(tail -n 1 "$drag_out")" copy
done
check "selected anew from the press, as in the QLineEdit" "$edit1_reselected" "$line_reselected"
[ "$fails" = 0 ]
