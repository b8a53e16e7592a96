#!/bin/sh
# Shows the real window on a private X server and photographs it at the design client size
# (613 x 439 inside the 20-pixel margin) and at twice that size.
#   screenshot_xvfb.sh PROGRAM OUTPUT_DIRECTORY
# Writes OUTPUT_DIRECTORY/screenshot.png and screenshot-large.png; fails when the window does not
# appear, when a picture has the wrong size, or when the margin is not teal.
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
"$program" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT

window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Compound interest$' | head -n 1)
[ -n "$window" ] || { echo "the window did not appear" >&2; exit 1; }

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

settle
import -window "$window" "$out/screenshot.png"
check "$out/screenshot.png" 653 479

# No window manager keeps the grown window on the screen: bring it to the corner first.
xdotool windowmove "$window" 0 0
xdotool windowsize "$window" 1266 918
settle
import -window "$window" "$out/screenshot-large.png"
check "$out/screenshot-large.png" 1266 918
echo "screenshots in $out"
