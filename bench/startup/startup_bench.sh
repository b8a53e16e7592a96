#!/bin/sh
# Whole-process start-up of the calculator against a bare Qt window with the same controls:
# time from exec to the window mapped on the X server, and resident memory once it is up.
#   bench/startup/startup_bench.sh BUILD_DIRECTORY [RUNS]
# Starts its own Xvfb, runs the two programs alternately RUNS times each (20 by default, after one
# discarded warm-up run each, the order swapped every round so neither always goes first), and
# prints the median and mean of each and the ratios. Goals: start-up within 1.2 times and resident
# memory within 1.3 times the minimal window's.
set -eu

if [ "${1:-}" != "--inside" ]; then
    [ $# -ge 1 ] || { echo "usage: $0 BUILD_DIRECTORY [RUNS]" >&2; exit 2; }
    exec xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" "$0" --inside "$@"
fi

build=$2
runs=${3:-20}
probe=$build/bench/startup/startup_probe
calculator=$build/ui/compound-interest
minimal=$build/bench/startup/minimal_window
for file in "$probe" "$calculator" "$minimal"; do
    [ -x "$file" ] || { echo "missing $file: build it first" >&2; exit 1; }
done
unset QT_QPA_PLATFORM

results=$(mktemp)
trap 'rm -f "$results"' EXIT

measure() { # NAME TITLE PROGRAM
    line=$("$probe" "$2" "$3" 2>/dev/null) || { echo "$1 did not show its window" >&2; exit 1; }
    echo "$1 $line" >>"$results"
}

"$probe" "Compound interest" "$calculator" >/dev/null 2>&1
"$probe" "Minimal window" "$minimal" >/dev/null 2>&1
round=0
while [ "$round" -lt "$runs" ]; do
    if [ $((round % 2)) -eq 0 ]; then
        measure calculator "Compound interest" "$calculator"
        measure minimal "Minimal window" "$minimal"
    else
        measure minimal "Minimal window" "$minimal"
        measure calculator "Compound interest" "$calculator"
    fi
    round=$((round + 1))
done

summary() { # NAME COLUMN: median and mean of one column of one program's runs
    awk -v name="$1" '$1 == name { print $'"$2"' }' "$results" | sort -n | awk '
        { value[NR] = $1; sum += $1 }
        END {
            median = NR % 2 ? value[(NR + 1) / 2] : (value[NR / 2] + value[NR / 2 + 1]) / 2
            printf "%.1f %.1f\n", median, sum / NR
        }'
}

set -- $(summary calculator 2) $(summary minimal 2) $(summary calculator 3) $(summary minimal 3)
printf '%-28s %12s %12s\n' "$runs runs each" "median" "mean"
printf '%-28s %9s ms %9s ms\n' "calculator start-up" "$1" "$2"
printf '%-28s %9s ms %9s ms\n' "minimal window start-up" "$3" "$4"
printf '%-28s %9.0f kB %9.0f kB\n' "calculator resident" "$5" "$6"
printf '%-28s %9.0f kB %9.0f kB\n' "minimal window resident" "$7" "$8"
awk -v a="$1" -v b="$3" -v c="$5" -v d="$7" 'BEGIN {
    printf "start-up ratio (median)      %.2f (goal <= 1.2)\n", a / b
    printf "resident ratio (median)      %.2f (goal <= 1.3)\n", c / d
}'
