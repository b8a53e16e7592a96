#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the normal build, the same tests under
# AddressSanitizer + UndefinedBehaviorSanitizer, and the parse-number fuzzer for a bounded time.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"

passed=0
# Runs ctest with the given arguments and counts the tests that passed.
run_ctest() {
    local log
    log="$(mktemp)"
    ctest --output-on-failure "$@" | tee "$log"
    local count
    count="$(sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\).*/\1/p' "$log" | tail -n 1)"
    passed=$((passed + ${count:-0}))
    rm -f "$log"
}

echo "== build and test"
"$root/scripts/build.sh" "$root/build"
run_ctest --test-dir "$root/build" --timeout 600

echo "== sanitizer build and test (ASan + UBSan)"
"$root/scripts/build.sh" "$root/build-sanitize" -DCOMPOUND_SANITIZE=ON -DCOMPOUND_BUILD_BENCH=OFF
# The core's tests run with leak checking; Qt and fontconfig keep caches alive until exit, so the
# window's and the report's tests run without it.
run_ctest --test-dir "$root/build-sanitize" --timeout 900 -L core
ASAN_OPTIONS=detect_leaks=0 run_ctest --test-dir "$root/build-sanitize" --timeout 900 -LE core

echo "== fuzzing parse-number"
"$root/fuzz/run.sh" "${FUZZ_SECONDS:-60}"

echo "tests: $passed passed, 0 failed"
