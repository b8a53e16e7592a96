#!/usr/bin/env bash
# The real program on an X server of its own: a field given a text of ten million characters
# through the real clipboard still types, selects, moves Home and End, copies, pastes, takes a
# middle-click paste of the primary selection and undoes as it does with a short text. Each step
# is checked by copying the field's whole text (or the selection) out with Ctrl+C and reading it
# with xclip; the same steps run first on a short text.
#   large_field_xvfb.sh PROGRAM
set -euo pipefail
program="$1"
. "$(dirname "$0")/../../harness/harness.sh"
clipboard_owner=""
primary_owner=""

start_x_server 1280x1024
work="$harness_work"

# Offers the file $2 as the selection $1 (clipboard or primary) until another client takes it;
# the previous owner this script started for that selection is ended first.
offer() {
    local owner_variable="${1}_owner"
    stop_process "${!owner_variable}"
    start_background xclip -selection "$1" -quiet -i "$2" 2>/dev/null
    printf -v "$owner_variable" '%s' "$started_pid"
    poll_until 5 selection_holds_something "$1" \
        || { echo "xclip did not take the $1 selection" >&2; exit 1; }
}
selection_holds_something() { # SELECTION
    [ -n "$(xclip -selection "$1" -o 2>/dev/null | head -c 1)" ]
}

# True once the program owns the clipboard: Qt offers text/plain, xclip does not.
program_owns_clipboard() {
    timeout 5 xclip -selection clipboard -o -t TARGETS 2>/dev/null | grep -qx 'text/plain'
}

# Waits until the program owns the clipboard (Qt offers text/plain, xclip does not), then
# compares what it holds with the file $1. xclip, while it hands a long text to the program
# piece by piece, drops other requests without an answer, so each question is given up after a
# while and asked again.
clipboard_is() { # EXPECTED-FILE WHAT
    local expected="$1" what="$2"
    if ! poll_until 60 program_owns_clipboard; then
        echo "FAIL: $what: nothing was copied" >&2
        exit 1
    fi
    xclip -selection clipboard -o >"$work/copied" 2>/dev/null \
        || echo "xclip could not read the clipboard the program owns" >&2
    if cmp -s "$work/copied" "$expected"; then
        echo "ok: $what"
        return 0
    fi
    echo "FAIL: $what: copied $(wc -c <"$work/copied") bytes" \
        "($(head -c 20 "$work/copied")...$(tail -c 20 "$work/copied")), expected" \
        "$(wc -c <"$expected") ($(head -c 20 "$expected")...$(tail -c 20 "$expected"))" >&2
    exit 1
}

# Presses $@ (xdotool keys, the last of which copies) with the clipboard taken from the
# program first, and compares the copy with the file $1.
copied_is() { # EXPECTED-FILE WHAT KEYS...
    local expected="$1" what="$2"
    shift 2
    printf 'marker' >"$work/marker"
    offer clipboard "$work/marker"
    xdotool key "$@"
    clipboard_is "$expected" "$what"
}
whole_text_is() { copied_is "$1" "$2" ctrl+a ctrl+c; }

# Places in the window without a frame: the client area starts 20 pixels in; Edit2 lies at
# (182, 40) in Panel5 at (0, 0), 97 pixels wide.
edit2_middle=(250 70)
edit2_left_edge=(205 70)

run_steps() { # TEXT-FILE NAME
    local text="$1" name="$2"
    QT_QPA_PLATFORM=xcb start_background timeout 300 "$program" 2>"$work/program.log"
    app=$started_pid
    if ! await_window 30 '^Compound interest$'; then
        echo "no window named \"Compound interest\" appeared" >&2
        exit 1
    fi
    window="$window_id"
    echo "== $name"
    xdotool mousemove --window "$window" "${edit2_middle[@]}" click 1

    # The clipboard stays with xclip until the program has read it: the copy that shows the
    # paste is pressed with it and takes the clipboard only once the paste is done.
    offer clipboard "$text"
    xdotool key ctrl+v ctrl+a ctrl+c
    clipboard_is "$text" "Ctrl+V pastes the clipboard"

    # Typing at the end and, after Home, at the start.
    xdotool key End
    xdotool type 5
    xdotool key Home
    xdotool type 9
    { printf 9; cat "$text"; printf 5; } >"$work/typed"
    whole_text_is "$work/typed" "End, typing; Home, typing"

    # Selections by Shift with arrows, Home and End; each copy is what was selected.
    printf '%s' "9$(head -c 2 "$text")" >"$work/expected"
    copied_is "$work/expected" "Home, Shift+Right three times" \
        Home shift+Right shift+Right shift+Right ctrl+c
    printf '%s' "$(tail -c 1 "$text")5" >"$work/expected"
    copied_is "$work/expected" "End, Shift+Left twice" End shift+Left shift+Left ctrl+c
    { cat "$text"; printf 5; } >"$work/expected"
    copied_is "$work/expected" "Home, Right, Shift+End" Home Right shift+End ctrl+c
    { printf 9; cat "$text"; } >"$work/expected"
    copied_is "$work/expected" "End, Left, Shift+Home" End Left shift+Home ctrl+c

    # Undo takes back the last typing, redo puts it back.
    xdotool key End ctrl+z
    { cat "$text"; printf 5; } >"$work/expected"
    whole_text_is "$work/expected" "Ctrl+Z takes the 9 back"
    xdotool key End ctrl+shift+z
    whole_text_is "$work/typed" "Ctrl+Shift+Z puts it back"

    # A middle click pastes the primary selection where it is clicked, not at the caret.
    printf '77' >"$work/primary"
    xdotool key Home Right Right
    offer primary "$work/primary"
    xdotool mousemove --window "$window" "${edit2_left_edge[@]}" click 2
    { printf 779; cat "$text"; printf 5; } >"$work/middle"
    whole_text_is "$work/middle" "a middle click at the left edge pastes the primary selection"

    # Typing over the whole text replaces it; undo brings it all back.
    xdotool key ctrl+a
    xdotool type 42
    printf '42' >"$work/expected"
    whole_text_is "$work/expected" "Ctrl+A, typing replaces the whole text"
    xdotool key ctrl+z
    whole_text_is "$work/middle" "Ctrl+Z brings the whole text back"

    stop_process "$app"
    stop_process "$primary_owner"
    primary_owner=""
}

printf '1234567890' >"$work/short"
run_steps "$work/short" "a short text"
awk 'BEGIN { for (i = 0; i < 1000000; ++i) printf "1234567890" }' >"$work/large"
run_steps "$work/large" "ten million characters"
