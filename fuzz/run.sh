#!/usr/bin/env bash
# Builds the parse-number fuzz target and runs it for the given number of seconds (default 60),
# starting from the seed corpus fuzz/corpus/ (read only: new inputs go to a scratch folder).
# Exits non-zero when the target breaks a rule or crashes; the input is kept as crash-* in the
# build folder.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
build="$root/build-fuzz"
"$root/fuzz/build.sh" "$build/parse_number_fuzz"
scratch="$build/corpus"
mkdir -p "$scratch"
cd "$build"
./parse_number_fuzz -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=4096 \
    -print_final_stats=1 "$scratch" "$root/fuzz/corpus"
