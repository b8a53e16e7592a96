#!/usr/bin/env bash
# Shows the real window on a private X server and photographs it at the design client size
# (613 x 439 inside the 20-pixel margin), at twice that size, and at the design size on a screen
# of twice the pixel density (192 dpi, QT_SCALE_FACTOR=2). At both densities it also photographs
# "Calculate Total" with and without the keyboard focus and finds the focus mark between them.
#   screenshot_xvfb.sh PROGRAM OUTPUT_DIRECTORY
# Writes OUTPUT_DIRECTORY/screenshot.png, screenshot-large.png, screenshot-192dpi.png,
# focused-button.png and focused-button-192dpi.png; fails when the window does not appear, when a
# picture has the wrong size, when the margin is not teal, or when the focused button shows no
# plain focus mark.
set -eu

[ $# -eq 2 ] || { echo "usage: $0 PROGRAM OUTPUT_DIRECTORY" >&2; exit 2; }
mkdir -p "$2"
program=$1
out=$2
here=$(dirname "$0")
. "$here/../../harness/harness.sh"

# A screen large enough for the doubled window.
start_x_server 1600x1200

start() { # starts the program (environment settings before it) and sets $app and $window
    start_background env "$@" "$program"
    app=$started_pid
    await_window 20 '^Compound interest$' "$app" || { echo "the window did not appear" >&2; exit 1; }
    window="$window_id"
}

# Lets the window finish painting before each picture. What it paints after a key or a resize
# shows on the screen only once it is done, and no sign tells when that is: the second stands
# for it.
settle() { sleep 1; }

check() { # FILE WIDTH HEIGHT
    size=$(identify -format '%wx%h' "$1")
    [ "$size" = "$2x$3" ] || { echo "$1 is $size, expected $2x$3" >&2; exit 1; }
    corner=$(convert "$1" -format '%[pixel:p{5,5}]' info:)
    case "$corner" in
    "srgb(0,128,128)" | "rgb(0,128,128)") ;;
    *) echo "$1: margin is $corner, expected teal" >&2; exit 1 ;;
    esac
}

# Photographs "Calculate Total" (Button1 at 16,16 in Panel1 at 2,168, 108 x 33, inside the
# 20-pixel margin) once without the focus (Tab moves it on to the next control) and once with it
# (Shift+Tab brings it back), finds the focus mark between the two, and writes the box that holds
# the button, focused beside unfocused, to FILE.   focus_pictures SCALE FILE
focus_pictures() {
    s=$1
    xdotool windowfocus --sync "$window"
    settle
    xdotool key Tab
    settle
    screenshot "$out/button-unfocused-$s.png" "$window"
    xdotool key shift+Tab
    settle
    screenshot "$out/button-focused-$s.png" "$window"
    "$here/find_focus_mark.py" "$out/button-focused-$s.png" "$out/button-unfocused-$s.png" \
        $((38 * s)) $((204 * s)) $((108 * s)) $((33 * s)) "$s"
    box="$((145 * s))x$((114 * s))+$((22 * s))+$((188 * s))"
    convert \( "$out/button-focused-$s.png" -crop "$box" +repage \) \
        \( -size "$((12 * s))x$((114 * s))" "xc:rgb(0,128,128)" \) \
        \( "$out/button-unfocused-$s.png" -crop "$box" +repage \) +append "$2"
}

start
settle
screenshot "$out/screenshot.png" "$window"
check "$out/screenshot.png" 653 479

# No window manager keeps the grown window on the screen: bring it to the corner first.
xdotool windowmove "$window" 0 0
xdotool windowsize "$window" 1266 918
settle
screenshot "$out/screenshot-large.png" "$window"
check "$out/screenshot-large.png" 1266 918
xdotool windowsize "$window" 653 479
focus_pictures 1 "$out/focused-button.png"
stop_process "$app"

# At 192 dpi every coordinate and font doubles: the same picture as at 96 dpi, drawn finer.
start QT_SCALE_FACTOR=2
xdotool windowmove "$window" 0 0
settle
screenshot "$out/screenshot-192dpi.png" "$window"
check "$out/screenshot-192dpi.png" 1306 958
focus_pictures 2 "$out/focused-button-192dpi.png"
# Halved, it must match the 96-dpi picture but for the anti-aliasing of the text: a control that
# kept its 96-dpi size or place differs by far more (a 2-pixel shift of the whole window: 0.13).
convert "$out/screenshot-192dpi.png" -resize 653x479! "$out/screenshot-192dpi-halved.png"
# compare exits 1 when the pictures differ, as they do a little, and 2 when it cannot compare.
compared=$(compare -metric RMSE "$out/screenshot-192dpi-halved.png" "$out/screenshot.png" null: 2>&1) \
    || [ $? -eq 1 ]
difference=$(sed -n 's/.*(\(.*\)).*/\1/p' <<< "$compared")
awk -v d="$difference" 'BEGIN { exit !(d != "" && d < 0.05) }' \
    || { echo "the 192-dpi picture differs from the 96-dpi one: RMSE ${difference:-?}" >&2; exit 1; }
echo "screenshots in $out"
