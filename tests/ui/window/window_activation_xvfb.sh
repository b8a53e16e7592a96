#!/usr/bin/env bash
# The real program on a real X server, bare or under openbox, as a person drives it:
# - A click that raises a run of message dialogs: every one belongs to the main window
#   (WM_TRANSIENT_FOR) and opens with its frame in the centre of the work area (of the screen
#   without a window manager), wherever the main window is; after the last OK the main window has
#   the keyboard focus again, on the button that was clicked.
# - A field's selection is not painted while another program's window is active, and shows
#   again when the window comes back.
# - The failure box, too, belongs to the main window, opens in the centre of the work area and
#   gives the focus back.
#   window_activation_xvfb.sh PROGRAM STAND-IN [openbox]
# Skipped when openbox is asked for and not installed (skip_or_fail: under CI=true it fails
# instead).
set -euo pipefail
program="$1"
stand_in="$2"
with_openbox="${3:-}"
. "$(dirname "$0")/../../harness/harness.sh"
skip_without_openbox "$with_openbox"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

start_x_server 1280x1024
[ -n "$with_openbox" ] && start_openbox
start_program "$program"
xdotool windowactivate --sync "$main_window" 2> /dev/null || xdotool windowfocus --sync "$main_window"

read_work_area "$with_openbox"
echo "work area at $area_x,$area_y, $area_w x $area_h"

# True when the main window's client area is less than 100 pixels across from X.
main_window_near() { # X
    set -- "$1" $(client_geometry "$main_window")
    [ $(($2 - $1)) -lt 100 ] && [ $(($1 - $2)) -lt 100 ]
}
# Moves the main window to X Y (its client area's left and top) and waits until it is there.
move_main_window() {
    xdotool windowmove "$main_window" "$1" "$2"
    poll_until 5 main_window_near "$1" || echo "note: the main window did not reach $1,$2 within 5 s"
    set -- $(client_geometry "$main_window")
    window_x=$1 window_y=$2 window_w=$3 window_h=$4
    echo "main window $main_window at $window_x,$window_y, $window_w x $window_h"
}
# Away from the middle of the screen, where the boxes open.
move_main_window 30 40

# A point of the window's design layout (the client area starts 20 pixels in) on the screen.
at() {
    echo $((window_x + 20 + $1)) $((window_y + 20 + $2))
}

# Answers every message dialog that comes up, one after the other, with Enter, checking each
# one's owner and place; prints how many there were. (xdotool's --pid also finds windows that
# name no process.)
other="" # another program's window, once there is one
# True when the program shows a window not in $seen; its id is left in $dialog.
new_dialog() {
    local ids
    ids="$(xdotool search --onlyvisible --pid "$app" --name . 2> /dev/null)" || return 1
    dialog="$(grep -vxF "$(printf '%s\n' $seen)" <<< "$ids" | head -n 1)"
    [ -n "$dialog" ]
}
focused_on() { [ "$(xdotool getwindowfocus 2> /dev/null)" = "$1" ]; }
dialog_centred() {
    set -- $(off_centre "$dialog")
    [ ${1#-} -le 6 ] && [ ${2#-} -le 6 ]
}
answer_dialogs() {
    local seen="$main_window $other" count=0 dialog
    while :; do
        dialog=""
        poll_until 5 new_dialog || break # no more dialogs come
        count=$((count + 1))
        seen="$seen $dialog"
        owner=$(xprop -id "$dialog" WM_TRANSIENT_FOR | sed -n 's/.*window id # //p')
        [ -n "$owner" ] && [ $((owner)) -eq "$main_window" ] \
            || fail "dialog $count belongs to '${owner:-nothing}', not to the main window"
        # Within 3 pixels of the work area's centre, once the window manager has framed it.
        local centred=yes
        poll_until 5 dialog_centred || centred=no
        set -- $(off_centre "$dialog")
        echo "dialog $count: $(outer "$dialog"), $1,$2 half pixels off the work area's centre" >&2
        [ "$centred" = yes ] || fail "dialog $count is $1,$2 half pixels off the work area's centre"
        # The dialog has the keyboard once it is up.
        poll_until 5 focused_on "$dialog" \
            || echo "note: dialog $count does not have the keyboard focus; Enter goes where it is" >&2
        xdotool key Return
    done
    echo "$count"
}

# Only item 5, the tenure, is filled in; "Calculate years" then reports items 1 to 4, while
# "Calculate Total" (items 2 to 5) would report only three.
xdotool mousemove $(at 532 111) click 1
xdotool type 1
xdotool mousemove $(at 231 200) click 1 # Calculate years
count=$(answer_dialogs)
[ "$count" -eq 4 ] || fail "Calculate years raised $count dialogs, expected 4"
poll_until 5 focused_on "$main_window" \
    || fail "after the last OK the keyboard focus is on $(xdotool getwindowfocus), not the main window"
# Space clicks the button that has the focus: "Calculate years" again, four dialogs once more.
xdotool key space
count=$(answer_dialogs)
[ "$count" -eq 4 ] || fail "Space after the last OK raised $count dialogs, not Calculate years' 4"
echo "run of dialogs: each owned by the main window, in the work area's centre; focus back on the button"

# The selected field: "Load test defaults", a click into Edit1, Tab into Edit2 selects "5000.0".
xdotool mousemove $(at 548 370) click 1
xdotool mousemove $(at 70 50) click 1
xdotool key Tab
# Coloured pixels inside Edit2 (the frame left out): the selection; text and field are grey.
selection_pixels() {
    set -- $(at 185 43)
    import -window root -crop "91x15+$1+$2" png:- \
        | convert png:- -colorspace HSL -channel G -separate +channel -threshold 40% \
            -format "%[fx:round(mean*w*h)]" info:
}
selection_is() { # shown or hidden; the count is left in $pixels
    pixels=$(selection_pixels)
    if [ "$1" = shown ]; then [ "$pixels" -gt 100 ]; else [ "$pixels" -le 5 ]; fi
}
expect_selection() {
    poll_until 3 selection_is "$1" \
        || fail "$2: $pixels coloured pixels in the field, its selection should be $1"
}
expect_selection shown "Tab into a filled field"

start_background "$stand_in" window Other > "$harness_work/other"
wait_until 5 "the other window did not appear" test -s "$harness_work/other"
other=$(($(head -n 1 "$harness_work/other"))) # in decimal, as xdotool gives window ids
if [ -n "$with_openbox" ]; then
    xdotool windowactivate --sync "$other"
else
    xdotool windowfocus --sync "$other"
fi
expect_selection hidden "another window active"
if [ -n "$with_openbox" ]; then
    xdotool windowactivate --sync "$main_window"
else
    xdotool windowfocus --sync "$main_window"
fi
expect_selection shown "the window active again"
echo "selection hidden while the window is not active, shown again after"

# The failure box goes the same way, with the main window at the bottom right of the work area:
# 0 times compounded a year divides by zero.
move_main_window $((area_x + area_w - window_w - 30)) $((area_y + area_h - window_h - 40))
xdotool windowactivate --sync "$main_window" 2> /dev/null || xdotool windowfocus --sync "$main_window"
xdotool mousemove $(at 532 50) click 1 # Edit4, filled in by "Load test defaults"
xdotool key ctrl+a
xdotool type 0
xdotool mousemove $(at 72 200) click 1 # Calculate Total
count=$(answer_dialogs)
[ "$count" -eq 1 ] || fail "Calculate Total with 0 times a year raised $count boxes, expected 1"
xdotool key space
count=$(answer_dialogs)
[ "$count" -eq 1 ] || fail "Space after the failure box raised $count boxes, not Calculate Total's 1"
echo "failure box owned by the main window, in the work area's centre; focus back on the button"
