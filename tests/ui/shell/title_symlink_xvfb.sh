#!/usr/bin/env bash
# The application title comes from the name the program was started by: the real program is
# started through links of other names, on an X server of its own, "Calculate Total" is pressed
# with the fields empty, and the caption of the message dialog that reports field (2) must be the
# title that name gives, in both the names a window has on X11 (_NET_WM_NAME and WM_NAME); an
# empty title gives an empty caption, not the program's name.
#   title_symlink_xvfb.sh PROGRAM
set -euo pipefail
program="$(realpath "$1")"
. "$(dirname "$0")/../xvfb_session.sh"
stop_program() {
    if [ -n "$app" ]; then kill "$app" 2>/dev/null || true; wait "$app" 2>/dev/null || true; fi
    app=""
}

start_x_server 1280x1024 ""

# A window's name PROPERTY as it is set (xprop shows an empty one without quotes), or "(none)"
# when it is not.
name_of() { # WINDOW PROPERTY
    xprop -id "$1" -notype "$2" 2> /dev/null \
        | sed -n -e "s/^$2 = \"\(.*\)\"\$/\1/p;t" -e "s/^$2 = \$//p;t" -e "s/.*/(none)/p"
}

# The caption of the first message dialog of the program started as COMMAND (a path), as
# _NET_WM_NAME and as WM_NAME, on two lines.
dialog_caption() {
    "$1" &
    app=$!
    local window candidate dialog=""
    window="$(timeout 30 xdotool search --sync --onlyvisible --pid "$app" --name '^Compound interest$' \
        | head -n 1)"
    [ -n "$window" ] || { echo "no window appeared for $1" >&2; return 1; }
    # The focus is on "Calculate Total" once the window is active; Enter clicks it.
    xdotool windowfocus --sync "$window"
    sleep 0.5
    xdotool key Return
    # The dialog: the program's other visible window, one that belongs to another window.
    for _ in $(seq 200); do
        for candidate in $(xdotool search --onlyvisible --pid "$app" 2>/dev/null); do
            [ "$candidate" = "$window" ] && continue
            xprop -id "$candidate" WM_TRANSIENT_FOR 2>/dev/null | grep -q 'window id' || continue
            dialog="$candidate"
            break 2
        done
        sleep 0.1
    done
    [ -n "$dialog" ] || { echo "no message dialog appeared for $1" >&2; return 1; }
    name_of "$dialog" _NET_WM_NAME
    name_of "$dialog" WM_NAME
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
    caption="$(dialog_caption "$command" | paste -sd '|')"
    if [ "$caption" = "$expected|$expected" ]; then
        echo "started as $(basename "$command"): caption \"$expected\""
    else
        echo "started as $(basename "$command"): caption \"$caption\" (_NET_WM_NAME|WM_NAME)," \
            "expected \"$expected\"" >&2
        status=1
    fi
done <<TABLE
SAVINGS.EXE Savings
savings.old.exe savings
.hidden
$program compound-interest
TABLE
exit "$status"
