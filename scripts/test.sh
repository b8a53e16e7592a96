#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the normal build (Release, as run.sh and
# the package build it), the same tests under AddressSanitizer + UndefinedBehaviorSanitizer
# (RelWithDebInfo, for line numbers in their reports), and the parse-number fuzzer for a bounded
# time. Every stage runs, whether or not an earlier one failed; the last line counts them all,
#   tests: N passed, M skipped, K failed
# and the exit status is 1 when K is not 0.
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh" || exit 1

# Builds into the folder given first, of the build type given second, with the CMake options
# after them.
build() {
    local folder="$1" type="$2"
    shift 2
    "$root/scripts/build.sh" "$folder" -DCMAKE_BUILD_TYPE="$type" "$@"
}

# The stages, in order: one line each, "NAME|COUNTED-BY|COMMAND", the command's words split at
# spaces. COUNTED-BY says how a stage's results are read from what it prints:
#   ctest    ctest's summary lines, "... N tests failed out of T", and its list of skipped tests
#   summary  its own closing line, "WORD: N passed, N failed" (", N skipped" may follow passed)
#   status   its exit status alone: one check, passed or failed
# Whatever it printed, a stage that ends with a status other than 0 has failed at least once.
stage_normal() {
    build "$root/build" Release && ctest --test-dir "$root/build" --no-tests=error --output-on-failure --timeout 600
}
# The core's tests run with leak checking; Qt and fontconfig keep caches alive until exit, so the
# window's and the report's tests run without it. The tests labelled timing measure delays that
# the sanitizers' slowdown would distort; they run in the normal build only.
stage_sanitizer() {
    build "$root/build-sanitize" RelWithDebInfo -DCOMPOUND_SANITIZE=ON -DCOMPOUND_BUILD_BENCH=OFF || return 1
    local status=0
    ctest --test-dir "$root/build-sanitize" --no-tests=error --output-on-failure --timeout 900 -L core || status=1
    ASAN_OPTIONS=detect_leaks=0 ctest --test-dir "$root/build-sanitize" --no-tests=error --output-on-failure \
        --timeout 900 -LE 'core|timing' || status=1
    return "$status"
}
stages=(
    "build and test|ctest|stage_normal"
    "sanitizer build and test (ASan + UBSan)|ctest|stage_sanitizer"
    "fuzzing parse-number|status|$root/fuzz/run.sh ${FUZZ_SECONDS:-60}"
)

passed=0
skipped=()
failed=0
failures=()
log="$(mktemp)"
trap 'rm -f "$log"' EXIT

# Each sets stage_passed, stage_failed and stage_skipped (names) from the stage's log and status;
# a summary the stage never printed counts as one failure.
count_ctest() {
    stage_passed=0 stage_failed=0
    grep -q 'tests passed, [0-9]* tests\{0,1\} failed out of' "$log" || stage_failed=1
    local failed_here total
    while read -r failed_here total; do
        stage_passed=$((stage_passed + total - failed_here))
        stage_failed=$((stage_failed + failed_here))
    done < <(sed -n 's/.*tests passed, \([0-9]*\) tests\{0,1\} failed out of \([0-9]*\).*/\1 \2/p' "$log")
    # ctest counts a skipped test among the passed ones.
    mapfile -t stage_skipped < <(sed -n 's/^\t *[0-9]* - \(.*\) (\(Skipped\|Disabled\))$/\1/p' "$log")
    stage_passed=$((stage_passed - ${#stage_skipped[@]}))
}
count_summary() {
    stage_skipped=()
    local line
    line="$(grep -E '^[a-z-]+: [0-9]+ passed, ([0-9]+ skipped, )?[0-9]+ failed' "$log" | tail -n 1)"
    stage_passed="$(sed -n 's/^[a-z-]*: \([0-9]*\) passed.*/\1/p' <<< "$line")"
    stage_failed="$(sed -n 's/.* \([0-9]*\) failed.*/\1/p' <<< "$line")"
    local skipped_count
    skipped_count="$(sed -n 's/.* \([0-9]*\) skipped.*/\1/p' <<< "$line")"
    for ((i = 0; i < ${skipped_count:-0}; ++i)); do stage_skipped+=("(one of its own)"); done
    stage_passed="${stage_passed:-0}" stage_failed="${stage_failed:-1}"
}
count_status() {
    stage_skipped=() stage_failed=0 stage_passed=$((status == 0))
}

for stage in "${stages[@]}"; do
    IFS='|' read -r name counted_by command <<< "$stage"
    echo "== $name"
    # The command's own words, split as written: stage functions take none.
    read -ra words <<< "$command"
    "${words[@]}" 2>&1 | tee "$log"
    status=${PIPESTATUS[0]}
    "count_$counted_by"
    if [ "$status" -ne 0 ] && [ "$stage_failed" -eq 0 ]; then
        # A build that broke, a crash, or a summary never reached: one failure, not none.
        stage_failed=1
    fi
    echo "-- $name: $stage_passed passed, ${#stage_skipped[@]} skipped, $stage_failed failed (exit status $status)"
    passed=$((passed + stage_passed))
    failed=$((failed + stage_failed))
    [ "$stage_failed" -eq 0 ] || failures+=("$name: $stage_failed failed (exit status $status)")
    for test in "${stage_skipped[@]}"; do
        skipped+=("$name: $test")
    done
done

if ((${#skipped[@]})); then
    echo "== skipped (they did not run)"
    printf '  %s\n' "${skipped[@]}"
fi
if ((${#failures[@]})); then
    echo "== failed"
    printf '  %s\n' "${failures[@]}"
fi
echo "tests: $passed passed, ${#skipped[@]} skipped, $failed failed"
[ "$failed" -eq 0 ]
