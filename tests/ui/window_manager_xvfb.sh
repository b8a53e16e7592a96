#!/bin/sh
# The real window under a real window manager: openbox on a private X server of 1024 x 768, with
# 40 pixels at the bottom kept free as a task bar would. The framed window (title bar and borders
# included) is centred on the desktop when first shown, and cannot be dragged larger than the
# screen less that bar.
#   window_manager_xvfb.sh PROGRAM
# Exits 77 (skipped) when openbox is not installed.
set -eu

if [ "${1:-}" != "--inside" ]; then
    [ $# -eq 1 ] || { echo "usage: $0 PROGRAM" >&2; exit 2; }
    command -v openbox > /dev/null || { echo "SKIPPED: openbox is not installed"; exit 77; }
    exec xvfb-run -a -s "-screen 0 1024x768x24 -dpi 96" "$0" --inside "$1"
fi

program=$2
unset QT_QPA_PLATFORM
config=$(mktemp)
wm=
pid=
trap 'kill $pid $wm 2>/dev/null || true; rm -f "$config"' EXIT
cat > "$config" << 'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <margins><top>0</top><bottom>40</bottom><left>0</left><right>0</right></margins>
</openbox_config>
EOF
openbox --config-file "$config" > /dev/null 2>&1 &
wm=$!
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q 'window id' && break
    sleep 0.1
done

"$program" &
pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$pid" --name '^Compound interest$' \
    | head -n 1)
[ -n "$window" ] || { echo "the window did not appear" >&2; exit 1; }

# The framed window as "left top width height", from the client's place and the frame's extents.
outer() {
    extents=$(xprop -id "$window" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ,)
    [ -n "$extents" ] || { echo "the window manager did not frame the window" >&2; exit 1; }
    set -- $extents # left right top bottom
    xwininfo -id "$window" | awk -v l="$1" -v r="$2" -v t="$3" -v b="$4" '
        /Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
        /^  Width:/ { w = $NF } /^  Height:/ { h = $NF }
        END { print x - l, y - t, w + l + r, h + t + b }'
}

# Waits up to 5 s for the framed window to be at EXPECTED ("left top width height").
expect_outer() {
    for _ in $(seq 50); do
        [ "$(outer)" = "$1" ] && return 0
        sleep 0.1
    done
    echo "$2: the framed window is at $(outer), expected $1" >&2
    exit 1
}

# Centred on the whole desktop, halves truncated: openbox's frame is 1 + 1 pixels wide and
# 20 + 5 high, so the framed window is 655 x 504.
expect_outer "185 132 655 504" "first shown"

# Dragged far beyond the screen, it stops at the screen less the bar.
xdotool windowsize "$window" 2000 2000
expect_outer "0 0 1024 728" "dragged to 2000 x 2000"
echo "framed window centred and limited to the work area"
