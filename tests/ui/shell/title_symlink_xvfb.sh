#!/usr/bin/env bash
# The application title comes from the name the program was started by: the real program is
# started through links of other names, on an X server of its own, "Calculate Total" is pressed
# with the fields empty, and the caption of the message dialog that reports field (2) must be the
# title that name gives, in both the names a window has on X11 (_NET_WM_NAME and WM_NAME); an
# empty title gives an empty caption, not the program's name.
#   title_symlink_xvfb.sh PROGRAM
set -euo pipefail
program="$(realpath "$1")"
. "$(dirname "$0")/../../harness/harness.sh"

start_x_server 1280x1024 ""

# A window's name PROPERTY as it is set (xprop shows an empty one without quotes), or "(none)"
# when it is not.
name_of() { # WINDOW PROPERTY
    xprop -id "$1" -notype "$2" 2> /dev/null \
        | sed -n -e "s/^$2 = \"\(.*\)\"\$/\1/p;t" -e "s/^$2 = \$//p;t" -e "s/.*/(none)/p"
}

# The caption of the first message dialog of the program started as COMMAND (a path), as
# _NET_WM_NAME and as WM_NAME, on two lines. (Run in this shell, not in a command substitution,
# so that the program it starts is this script's to end.)
dialog_caption() {
    start_background "$1"
    app=$started_pid
    await_window 30 '^Compound interest$' "$app" || { echo "no window appeared for $1" >&2; return 1; }
    window="$window_id"
    # The focus is on "Calculate Total" once the window is active; Enter clicks it. Qt moves the
    # focus to the button only once it has handled the window's focus-in, which the X server does
    # not show: the half second stands for that.
    xdotool windowfocus --sync "$window"
    sleep 0.5
    xdotool key Return
    poll_until 20 message_dialog_up || { echo "no message dialog appeared for $1" >&2; return 1; }
    name_of "$dialog" _NET_WM_NAME
    name_of "$dialog" WM_NAME
    stop_process "$app"
}

# True once the program shows another visible window, one that belongs to another window: the
# dialog, whose id it leaves in $dialog.
message_dialog_up() {
    local candidate ids
    ids="$(xdotool search --onlyvisible --pid "$app" 2>/dev/null)" || return 1
    for candidate in $ids; do
        [ "$candidate" = "$window" ] && continue
        xprop -id "$candidate" WM_TRANSIENT_FOR 2>/dev/null | grep -q 'window id' || continue
        dialog="$candidate"
        return 0
    done
    return 1
}

status=0
# started as                 caption
while read -r name expected; do
    case "$name" in
    /*) command="$name" ;;
    *)
        mkdir -p "$harness_work/bin"
        ln -sf "$program" "$harness_work/bin/$name"
        command="$harness_work/bin/$name"
        ;;
    esac
    dialog_caption "$command" > "$harness_work/caption"
    caption="$(paste -sd '|' "$harness_work/caption")"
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
