#!/usr/bin/env bash
# The application title comes from the name the program was started by: the real program is
# started through links of other names, on an X server of its own, "Calculate Total" is pressed
# with the fields empty, and the caption of the message dialog that reports field (2) must be the
# title that name gives.
#   title_symlink_xvfb.sh PROGRAM
set -euo pipefail
program="$(realpath "$1")"
. "$(dirname "$0")/../xvfb_session.sh"
stop_program() {
    if [ -n "$app" ]; then kill "$app" 2>/dev/null || true; wait "$app" 2>/dev/null || true; fi
    app=""
}

start_x_server 1280x1024 ""

# The caption of the first message dialog of the program started as COMMAND (a path).
dialog_caption() {
    "$1" &
    app=$!
    local window candidate caption=""
    window="$(timeout 30 xdotool search --sync --onlyvisible --pid "$app" --name '^Compound interest$' \
        | head -n 1)"
    [ -n "$window" ] || { echo "no window appeared for $1" >&2; return 1; }
    # The focus is on "Calculate Total" once the window is active; Enter clicks it.
    xdotool windowfocus --sync "$window"
    sleep 0.5
    xdotool key Return
    # The dialog: the program's other visible window that has a caption.
    for _ in $(seq 200); do
        for candidate in $(xdotool search --onlyvisible --pid "$app" --name '' 2>/dev/null); do
            [ "$candidate" = "$window" ] && continue
            caption="$(xprop -id "$candidate" -notype _NET_WM_NAME 2>/dev/null \
                | sed -n 's/^_NET_WM_NAME = "\(.*\)"$/\1/p')"
            [ -n "$caption" ] && break 2
        done
        sleep 0.1
    done
    [ -n "$caption" ] || { echo "no message dialog appeared for $1" >&2; return 1; }
    echo "$caption"
    stop_program
}

status=0
# started as                 caption
while read -r name expected; do
    case "$name" in
    /*) command="$name" ;;
    *)
        mkdir -p "$session_work/bin"
        ln -sf "$program" "$session_work/bin/$name"
        command="$session_work/bin/$name"
        ;;
    esac
    caption="$(dialog_caption "$command")"
    if [ "$caption" = "$expected" ]; then
        echo "started as $(basename "$command"): caption \"$caption\""
    else
        echo "started as $(basename "$command"): caption \"$caption\", expected \"$expected\"" >&2
        status=1
    fi
done <<TABLE
SAVINGS.EXE Savings
savings.old.exe savings
$program compound-interest
TABLE
exit "$status"
