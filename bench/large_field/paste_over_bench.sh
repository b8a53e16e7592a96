#!/usr/bin/env bash
# What the undo history costs with long texts: the real program on an X server of its own,
# Edit2 ("(2) Initial principal") given twenty different texts of CHARACTERS each (10,000,000 by
# default), one after the other, each put on the clipboard with xclip and pasted over the whole
# field with Ctrl+A, Ctrl+V. Prints the program's VmHWM and VmRSS once the last paste is handled,
# and how many characters Ctrl+A, Ctrl+C then copies out. Goal for 10,000,000 characters: peak
# resident <= 300 MB.
#   bench/large_field/paste_over_bench.sh BUILD_DIRECTORY [CHARACTERS [TEXTS]]
set -euo pipefail

[ $# -ge 1 ] || { echo "usage: $0 BUILD_DIRECTORY [CHARACTERS [TEXTS]]" >&2; exit 2; }
build=$(cd "$1" && pwd)
size=${2:-10000000}
count=${3:-20}
program=$build/ui/compound-interest
probe=$build/bench/large_field/answer_clock
for file in "$program" "$probe"; do
    [ -x "$file" ] || { echo "missing $file: build it first" >&2; exit 1; }
done
. "$(dirname "$0")/../../tests/harness/harness.sh"
clipboard=""

start_x_server 1280x1024
work=$harness_work
memory_kb() { awk -v key="$2:" '$1 == key { print $2 }' "/proc/$1/status"; }
edit2=(250 70)
button5=(568 390)

QT_QPA_PLATFORM=xcb start_background "$program" 2>"$work/program.log"
app=$started_pid
await_window 30 '^Compound interest$' || { echo "no window appeared" >&2; exit 1; }
window=$window_id
"$probe" ping "$window" 10000 >/dev/null
xdotool mousemove --window "$window" "${button5[@]}" click 1
xdotool mousemove --window "$window" "${edit2[@]}" click 1

for i in $(seq "$count"); do
    # Texts differ from the first character on, so that no two share anything.
    awk -v unit="$i 1234567890" -v size="$size" 'BEGIN { text = unit; while (length(text) < size) text = text text
        printf "%s", substr(text, 1, size) }' >"$work/text"
    stop_process "$clipboard"
    start_background xclip -selection clipboard -quiet -i "$work/text" 2>/dev/null
    clipboard=$started_pid
    xdotool key ctrl+a ctrl+v
    "$probe" answer "$window" 120000 >/dev/null
    echo "pasted $i: VmHWM $(($(memory_kb "$app" VmHWM) / 1024)) MB," \
        "VmRSS $(($(memory_kb "$app" VmRSS) / 1024)) MB"
done
peak=$(memory_kb "$app" VmHWM)
after=$(memory_kb "$app" VmRSS)
xdotool key ctrl+a ctrl+c
"$probe" answer "$window" 60000 >/dev/null
stop_process "$clipboard"
length=$({ timeout 60 xclip -selection clipboard -o 2>/dev/null || true; } | wc -c)
echo "peak MB $((peak / 1024)), after MB $((after / 1024)), field chars $length"
