#!/usr/bin/env bash
# A field holding millions of characters, driven as a person drives it: the real program on an X
# server of its own, a text put on the clipboard with xclip and pasted into Edit2 ("(2) Initial
# principal") with Ctrl+V, then "Calculate Total" clicked.
#   bench/large_field/large_field_bench.sh BUILD_DIRECTORY [CHARACTERS ...]
# For each size (10,000,000 and 1,000,000 characters by default; the text is the digits 1 to 0
# over and over) it prints:
#   paste ms                Ctrl+V sent until the window has handled it and answers a
#                           _NET_WM_PING within 100 ms again (see answer_clock.cpp)
#   idle CPU                the program's CPU time over 5 s with the caret blinking in the field
#   max ping                the longest the window took to answer a ping in those 5 s, in ms
#   dialog ms               "Calculate Total" clicked until the "Input error in (2) ..." dialog
#                           is mapped
#   peak MB                 VmHWM of the program, start to end
#   after MB                VmRSS once the dialog is up
#   field chars             what Ctrl+A, Ctrl+C copies out of the field afterwards
# Goals for 10,000,000 characters: paste <= 2 s, dialog <= 2 s, peak resident <= 300 MB,
# idle CPU <= 5 %.
set -euo pipefail

[ $# -ge 1 ] || { echo "usage: $0 BUILD_DIRECTORY [CHARACTERS ...]" >&2; exit 2; }
build=$(cd "$1" && pwd)
shift
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(10000000 1000000)
program=$build/ui/compound-interest
probe=$build/bench/large_field/answer_clock
for file in "$program" "$probe"; do
    [ -x "$file" ] || { echo "missing $file: build it first" >&2; exit 1; }
done
. "$(dirname "$0")/../../tests/harness/harness.sh"
clipboard=""

start_x_server 1280x1024
work=$harness_work

now() { date +%s%N; }
milliseconds() { echo $((($2 - $1) / 1000000)); }
ticks_per_second=$(getconf CLK_TCK)
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; } # utime + stime, after the name
memory_kb() { awk -v key="$2:" '$1 == key { print $2 }' "/proc/$1/status"; }

# Places in the window without a frame, in pixels from its top-left corner: the client area starts
# 20 pixels in; Edit2 lies at (182, 40) in Panel5 at (0, 0), Button1 at (16, 16) in Panel1 at
# (2, 168), Button5 at (488, 355).
edit2=(250 70)
button1=(92 220)
button5=(568 390)

printf '%-12s %10s %10s %10s %10s %10s %10s %12s\n' characters "paste ms" "idle CPU" \
    "max ping" "dialog ms" "peak MB" "after MB" "field chars"
for size in "${sizes[@]}"; do
    awk -v unit="1234567890" -v size="$size" 'BEGIN { text = unit; while (length(text) < size) text = text text
        printf "%s", substr(text, 1, size) }' >"$work/text"

    QT_QPA_PLATFORM=xcb start_background "$program" 2>"$work/program.log"
    app=$started_pid
    await_window 30 '^Compound interest$' || { echo "no window appeared" >&2; exit 1; }
    window=$window_id
    "$probe" ping "$window" 10000 >/dev/null

    # "Load test defaults" fills the other inputs, so the one dialog is Edit2's; the paste then
    # replaces Edit2's whole text.
    start_background xclip -selection clipboard -quiet -i "$work/text" 2>/dev/null
    clipboard=$started_pid
    xdotool mousemove --window "$window" "${button5[@]}" click 1
    xdotool mousemove --window "$window" "${edit2[@]}" click 1
    xdotool key ctrl+a
    "$probe" answer "$window" 10000 >/dev/null

    start=$(now)
    xdotool key ctrl+v
    answered=$("$probe" answer "$window" 120000)
    paste_ms=$(milliseconds "$start" "$answered")

    # Idle with the focus in the field: CPU time and the slowest answer over 5 s.
    sleep 1
    ticks_before=$(cpu_ticks "$app")
    idle_start=$(now)
    slowest=0
    while [ $(($(now) - idle_start)) -lt 5000000000 ]; do
        sent=$(now)
        reply=$("$probe" ping "$window" 60000)
        latency=$(milliseconds "$sent" "$reply")
        [ "$latency" -gt "$slowest" ] && slowest=$latency
        sleep 0.2
    done
    idle_end=$(now)
    ticks_after=$(cpu_ticks "$app")
    idle_cpu=$(awk -v t="$((ticks_after - ticks_before))" -v hz="$ticks_per_second" \
        -v ns="$((idle_end - idle_start))" 'BEGIN { printf "%.1f %%", 100 * t / hz / (ns / 1e9) }')

    # "Calculate Total" until its message dialog is mapped.
    mkfifo "$work/map"
    "$probe" wait-map 120000 >"$work/map" &
    watcher=$!
    exec 4<"$work/map"
    read -r ready <&4
    [ "$ready" = ready ] || { echo "answer_clock did not start" >&2; exit 1; }
    start=$(now)
    xdotool mousemove --window "$window" "${button1[@]}" click 1
    read -r mapped dialog <&4
    exec 4<&-
    wait "$watcher"
    rm -f "$work/map"
    dialog_ms=$(milliseconds "$start" "$mapped")
    peak=$(memory_kb "$app" VmHWM)
    after=$(memory_kb "$app" VmRSS)

    # Dismiss the dialog, then copy the whole field back out to see what it holds.
    focused() { # WINDOW: waits up to 30 s until WINDOW has the keyboard focus
        wait_for 30 "xdotool getwindowfocus" "$(($1))" "window $1 never took the focus"
    }
    focused "$dialog"
    xdotool key Return
    focused "$window"
    xdotool mousemove --window "$window" "${edit2[@]}" click 1
    xdotool key ctrl+a ctrl+c
    "$probe" answer "$window" 60000 >/dev/null
    stop_process "$clipboard"
    length=$({ timeout 60 xclip -selection clipboard -o 2>/dev/null || true; } | wc -c)

    printf '%-12s %10s %10s %10s %10s %10s %10s %12s\n' "$size" "$paste_ms" "$idle_cpu" \
        "$slowest" "$dialog_ms" "$((peak / 1024))" "$((after / 1024))" "$length"
    stop_process "$app"
done
