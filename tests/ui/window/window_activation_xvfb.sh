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
#   window_activation_xvfb.sh PROGRAM PROBE [openbox]
# Skipped when openbox is asked for and not installed (skip_or_fail: under CI=true it fails
# instead).
set -euo pipefail
program="$1"
probe="$2"
with_openbox="${3:-}"
. "$(dirname "$0")/../xvfb_session.sh"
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

# Moves the main window to X Y (its client area's left and top) and waits until it is there.
move_main_window() {
    xdotool windowmove "$main_window" "$1" "$2"
    for _ in $(seq 50); do
        set -- "$1" "$2" $(client_geometry "$main_window")
        [ $(($3 - $1)) -lt 100 ] && [ $(($1 - $3)) -lt 100 ] && break
        sleep 0.1
    done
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
answer_dialogs() {
    local seen="$main_window $other" count=0 dialog
    while :; do
        dialog=""
        for _ in $(seq 50); do
            dialog=$(xdotool search --onlyvisible --pid "$app" --name . 2> /dev/null \
                | grep -vxF "$(printf '%s\n' $seen)" | head -n 1 || true)
            [ -n "$dialog" ] && break
            sleep 0.1
        done
        [ -n "$dialog" ] || break
        count=$((count + 1))
        seen="$seen $dialog"
        owner=$(xprop -id "$dialog" WM_TRANSIENT_FOR | sed -n 's/.*window id # //p')
        [ -n "$owner" ] && [ $((owner)) -eq "$main_window" ] \
            || fail "dialog $count belongs to '${owner:-nothing}', not to the main window"
        # Within 3 pixels of the work area's centre, once the window manager has framed it.
        for _ in $(seq 50); do
            set -- $(off_centre "$dialog")
            [ ${1#-} -le 6 ] && [ ${2#-} -le 6 ] && break
            sleep 0.1
        done
        echo "dialog $count: $(outer "$dialog"), $1,$2 half pixels off the work area's centre" >&2
        [ ${1#-} -le 6 ] && [ ${2#-} -le 6 ] \
            || fail "dialog $count is $1,$2 half pixels off the work area's centre"
        # The dialog has the keyboard once it is up.
        for _ in $(seq 50); do
            [ "$(xdotool getwindowfocus 2> /dev/null)" = "$dialog" ] && break
            sleep 0.1
        done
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
for _ in $(seq 50); do
    [ "$(xdotool getwindowfocus 2> /dev/null)" = "$main_window" ] && break
    sleep 0.1
done
[ "$(xdotool getwindowfocus)" = "$main_window" ] \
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
expect_selection() {
    local pixels
    for _ in $(seq 30); do
        pixels=$(selection_pixels)
        if [ "$1" = shown ] && [ "$pixels" -gt 100 ]; then return 0; fi
        if [ "$1" = hidden ] && [ "$pixels" -le 5 ]; then return 0; fi
        sleep 0.1
    done
    fail "$2: $pixels coloured pixels in the field, its selection should be $1"
}
expect_selection shown "Tab into a filled field"

"$probe" window Other > "$session_work/other" &
session_pids="$! $session_pids"
for _ in $(seq 50); do
    [ -s "$session_work/other" ] && break
    sleep 0.1
done
[ -s "$session_work/other" ] || fail "the other window did not appear"
other=$(($(head -n 1 "$session_work/other"))) # in decimal, as xdotool gives window ids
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
