#!/bin/sh
# Shows the real window on a private X server and photographs it at the design client size
# (613 x 439 inside the 20-pixel margin), at twice that size, and at the design size on a screen
# of twice the pixel density (192 dpi, QT_SCALE_FACTOR=2).
#   screenshot_xvfb.sh PROGRAM OUTPUT_DIRECTORY
# Writes OUTPUT_DIRECTORY/screenshot.png, screenshot-large.png and screenshot-192dpi.png; fails
# when the window does not appear, when a picture has the wrong size, or when the margin is not
# teal.
set -eu

if [ "${1:-}" != "--inside" ]; then
    [ $# -eq 2 ] || { echo "usage: $0 PROGRAM OUTPUT_DIRECTORY" >&2; exit 2; }
    mkdir -p "$2"
    # A screen large enough for the doubled window; -a picks a free display number.
    exec xvfb-run -a -s "-screen 0 1600x1200x24 -dpi 96" "$0" --inside "$1" "$2"
fi

program=$2
out=$3
unset QT_QPA_PLATFORM
pid=
trap 'kill "$pid" 2>/dev/null || true' EXIT

start() { # starts the program (environment settings before it) and sets $pid and $window
    env "$@" "$program" &
    pid=$!
    window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$pid" --name '^Compound interest$' \
        | head -n 1)
    [ -n "$window" ] || { echo "the window did not appear" >&2; exit 1; }
}

# Lets the window finish painting before each picture.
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

start
settle
import -window "$window" "$out/screenshot.png"
check "$out/screenshot.png" 653 479

# No window manager keeps the grown window on the screen: bring it to the corner first.
xdotool windowmove "$window" 0 0
xdotool windowsize "$window" 1266 918
settle
import -window "$window" "$out/screenshot-large.png"
check "$out/screenshot-large.png" 1266 918
kill "$pid"
wait "$pid" 2>/dev/null || true

# At 192 dpi every coordinate and font doubles: the same picture as at 96 dpi, drawn finer.
start QT_SCALE_FACTOR=2
xdotool windowmove "$window" 0 0
settle
import -window "$window" "$out/screenshot-192dpi.png"
check "$out/screenshot-192dpi.png" 1306 958
# Halved, it must match the 96-dpi picture but for the anti-aliasing of the text: a control that
# kept its 96-dpi size or place differs by far more (a 2-pixel shift of the whole window: 0.13).
convert "$out/screenshot-192dpi.png" -resize 653x479! "$out/screenshot-192dpi-halved.png"
difference=$(compare -metric RMSE "$out/screenshot-192dpi-halved.png" "$out/screenshot.png" null: \
    2>&1 | sed -n 's/.*(\(.*\)).*/\1/p' || true)
awk -v d="$difference" 'BEGIN { exit !(d != "" && d < 0.05) }' \
    || { echo "the 192-dpi picture differs from the 96-dpi one: RMSE ${difference:-?}" >&2; exit 1; }
echo "screenshots in $out"
