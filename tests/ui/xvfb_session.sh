# Sourced by the bash scripts that drive the real program on an X server of their own:
#   start_x_server WIDTHxHEIGHT [DPI]
#                                 a private Xvfb (-displayfd picks a free display) at DPI, 96
#                                 unless given ("" keeps the server's own); sets DISPLAY
#   start_openbox [MARGIN-BOTTOM] openbox as window manager, waiting until it manages the screen
#   skip_without_openbox WANTED   skip_or_fail (../harness/skip_or_fail.sh) when WANTED is not
#                                 empty and openbox is missing
#   wait_for TENTHS WHAT EXPECTED MESSAGE
#                                 waits up to TENTHS tenths of a second for the command WHAT to
#                                 print EXPECTED; fails the test with MESSAGE when it never does
#   start_program PROGRAM         the program; sets app and main_window (its X window id)
#   outer WINDOW                  a framed window as "left top width height" (frame extents added)
#   stop_process PID              ends one process the calling script started itself, if any
#   stop_session                  ends everything started here (also run on exit)
# Every process started here is ended by its own id.
. "$(dirname "${BASH_SOURCE[0]}")/../harness/skip_or_fail.sh"
session_work="$(mktemp -d)"
session_pids=""
app=""
main_window=""

stop_process() {
    if [ -n "$1" ]; then
        kill "$1" 2>/dev/null || true
        wait "$1" 2>/dev/null || true
    fi
}

stop_session() {
    for pid in $app $session_pids; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    app=""
    session_pids=""
    rm -rf "$session_work"
}
trap stop_session EXIT

start_x_server() {
    dpi=${2-96}
    Xvfb -displayfd 3 -screen 0 "${1}x24" ${dpi:+-dpi "$dpi"} -nolisten tcp \
        3>"$session_work/display" 2>"$session_work/xvfb.log" &
    session_pids="$! $session_pids"
    for _ in $(seq 100); do
        [ -s "$session_work/display" ] && break
        sleep 0.1
    done
    if [ ! -s "$session_work/display" ]; then
        echo "Xvfb did not start:" >&2
        cat "$session_work/xvfb.log" >&2
        exit 1
    fi
    export DISPLAY=":$(head -n 1 "$session_work/display")"
    unset QT_QPA_PLATFORM
}

skip_without_openbox() {
    if [ -n "$1" ] && ! command -v openbox > /dev/null; then
        skip_or_fail "openbox is not installed"
    fi
}

start_openbox() {
    cat > "$session_work/openbox.xml" << XML
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <margins><top>0</top><bottom>${1:-0}</bottom><left>0</left><right>0</right></margins>
</openbox_config>
XML
    openbox --config-file "$session_work/openbox.xml" > "$session_work/openbox.log" 2>&1 &
    local openbox=$!
    session_pids="$openbox $session_pids"
    # openbox names itself early in its start-up, and sets the work area only once it has loaded
    # its theme, shortly before it takes windows in; on a busy machine that takes seconds.
    for _ in $(seq 300); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q 'window id' \
            && xprop -root _NET_WORKAREA 2> /dev/null | grep -q '=' && return 0
        sleep 0.1
    done
    if kill -0 "$openbox" 2> /dev/null; then
        echo "openbox did not take the screen of $DISPLAY within 30 s; its output:" >&2
    else
        echo "openbox ended before it took the screen of $DISPLAY; its output:" >&2
    fi
    cat "$session_work/openbox.log" >&2
    xprop -root >&2 || true
    exit 1
}

start_program() {
    QT_QPA_PLATFORM=xcb "$1" &
    app=$!
    main_window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$app" \
        --name '^Compound interest$' | head -n 1)
    [ -n "$main_window" ] || { echo "the window did not appear" >&2; exit 1; }
}

# "left top width height" of a window's client area on the screen.
client_geometry() {
    xwininfo -id "$1" | awk '
        /Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
        /^  Width:/ { w = $NF } /^  Height:/ { h = $NF }
        END { print x, y, w, h }'
}

# The same for the framed window, the window manager's frame extents added (none without one).
outer() {
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2> /dev/null | sed -n 's/.*= //p' | tr -d ,)
    set -- $(client_geometry "$1") ${extents:-0 0 0 0} # x y w h left right top bottom
    echo $(($1 - $5)) $(($2 - $7)) $(($3 + $5 + $6)) $(($4 + $7 + $8))
}

# Sets area_x, area_y, area_w and area_h to the work area: with a window manager (a non-empty
# argument) its own, the first desktop's of the four _NET_WORKAREA has; without one the screen.
read_work_area() {
    if [ -n "${1:-}" ]; then
        read -r area_x area_y area_w area_h _ < <(xprop -root _NET_WORKAREA | sed 's/.*= //; s/,//g')
    else
        area_x=0 area_y=0
        read -r area_w area_h < <(xwininfo -root | awk '/^  Width:/ { w = $NF }
            /^  Height:/ { h = $NF } END { print w, h }')
    fi
}

# How far the centre of a window's frame lies from the centre of the work area (read_work_area),
# as "dx dy" in half pixels.
off_centre() {
    set -- $(outer "$1")
    echo $((2 * $1 + $3 - 2 * area_x - area_w)) $((2 * $2 + $4 - 2 * area_y - area_h))
}

wait_for() {
    for _ in $(seq "$1"); do
        [ "$($2)" = "$3" ] && return 0
        sleep 0.1
    done
    echo "FAIL: $4: $2 is $($2), expected $3" >&2
    exit 1
}
