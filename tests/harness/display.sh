# shellcheck shell=bash
# A private X server, with or without openbox, and the windows on it (see harness.sh).

start_x_server() {
    harness_begin
    local dpi=${2-96}
    rm -f "$harness_work/display"
    # -noreset: the server would reset when its last client leaves, refusing connections
    # meanwhile.
    start_background Xvfb -displayfd 3 -screen 0 "${1}x24" ${dpi:+-dpi "$dpi"} -nolisten tcp -noreset \
        3> "$harness_work/display" 2> "$harness_work/xvfb.log"
    harness_xvfb=$started_pid
    if ! poll_until 10 harness_xvfb_settled || [ ! -s "$harness_work/display" ]; then
        echo "Xvfb did not start:" >&2
        cat "$harness_work/xvfb.log" >&2
        exit 1
    fi
    export DISPLAY=":$(head -n 1 "$harness_work/display")"
    unset QT_QPA_PLATFORM
}

# Ends the X server start_x_server started, and openbox on it if start_openbox started one.
stop_x_server() {
    stop_process "${harness_openbox:-}"
    stop_process "${harness_xvfb:-}"
    harness_openbox="" harness_xvfb=""
}

# True once Xvfb has written its display number, or has ended without.
harness_xvfb_settled() {
    [ -s "$harness_work/display" ] || ! kill -0 "$harness_xvfb" 2> /dev/null
}

skip_without_openbox() {
    if [ -n "$1" ] && ! command -v openbox > /dev/null; then
        skip_or_fail "openbox is not installed"
    fi
}

# True once a window manager has named itself and set the work area.
harness_openbox_ready() {
    xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q 'window id' \
        && xprop -root _NET_WORKAREA 2> /dev/null | grep -q '='
}

start_openbox() {
    harness_begin
    cat > "$harness_work/openbox.xml" << XML
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <margins><top>0</top><bottom>${1:-0}</bottom><left>0</left><right>0</right></margins>
</openbox_config>
XML
    start_background openbox --config-file "$harness_work/openbox.xml" > "$harness_work/openbox.log" 2>&1
    harness_openbox=$started_pid
    local openbox=$started_pid
    # openbox names itself early in its start-up, and sets the work area only once it has loaded
    # its theme, shortly before it takes windows in; on a busy machine that takes seconds.
    poll_until 30 harness_openbox_ready && return 0
    if kill -0 "$openbox" 2> /dev/null; then
        echo "openbox did not take the screen of $DISPLAY within 30 s; its output:" >&2
    else
        echo "openbox ended before it took the screen of $DISPLAY; its output:" >&2
    fi
    cat "$harness_work/openbox.log" >&2
    xprop -root >&2 || true # only more detail for the failure reported above
    exit 1
}

# True when a visible window's name matches NAME (of process PID, if given); sets window_id.
harness_find_window() { # NAME [PID]
    local ids
    ids="$(xdotool search --onlyvisible ${2:+--pid "$2"} --name "$1" 2> /dev/null)" || return 1
    window_id="${ids%%$'\n'*}"
    [ -n "$window_id" ]
}

await_window() { # SECONDS NAME [PID]
    window_id=""
    poll_until "$1" harness_find_window "$2" "${3:-}"
}

start_program() {
    QT_QPA_PLATFORM=xcb start_background "$1"
    app=$started_pid
    await_window 30 '^Compound interest$' "$app" || { echo "the window did not appear" >&2; exit 1; }
    main_window=$window_id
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
    local extents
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

screenshot() { # FILE [WINDOW]
    import -window "${2:-root}" "$1"
}

# For the scripts that run outside a CMake build (scripts/test-windows.sh): builds the program
# that closes a window into $harness_work and sets close_window to its path.
compile_close_window() {
    harness_begin
    close_window="$harness_work/close_window"
    g++ -O1 -o "$close_window" "$harness_dir/close_window.cpp" -lX11
}
