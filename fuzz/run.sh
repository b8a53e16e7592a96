#!/usr/bin/env bash
# Builds the fuzz targets and runs them for the given number of seconds in all (default 60):
# two thirds for parse-number, starting from the seed corpus fuzz/corpus/ (read only: new inputs
# go to a scratch folder), and on x86 one third for the arithmetic against the x87 unit, from
# random inputs. Exits non-zero when a target breaks a rule or crashes; the input is kept as
# crash-* in the build folder.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
build="$root/build-fuzz"
"$root/fuzz/build.sh" "$build"
cd "$build"
arithmetic_seconds=0
if [ -x extended_arithmetic_fuzz ]; then
    arithmetic_seconds=$((seconds / 3))
fi
scratch="$build/corpus"
mkdir -p "$scratch"
./parse_number_fuzz -max_total_time="$((seconds - arithmetic_seconds))" -max_len=4096 -timeout=10 \
    -rss_limit_mb=4096 -print_final_stats=1 "$scratch" "$root/fuzz/corpus"
if [ "$arithmetic_seconds" -gt 0 ]; then
    mkdir -p "$build/arithmetic-corpus"
    ./extended_arithmetic_fuzz -max_total_time="$arithmetic_seconds" -max_len=400 -timeout=10 \
        -print_final_stats=1 "$build/arithmetic-corpus"
fi
