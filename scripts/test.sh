#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the normal build, the same tests under
# AddressSanitizer + UndefinedBehaviorSanitizer, and the parse-number fuzzer for a bounded time.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"

passed=0
skipped=()
# Runs ctest on the build folder given first, with the other arguments, and counts the tests that
# passed and, apart from them, by name, those that were skipped: ctest counts a skipped test among
# the passed ones. Under CI=true a test that cannot run fails instead of skipping.
run_ctest() {
    local build="$1"
    shift
    local log
    log="$(mktemp)"
    ctest --test-dir "$build" --output-on-failure "$@" | tee "$log"
    local count
    count="$(sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\).*/\1/p' "$log" | tail -n 1)"
    local names
    mapfile -t names < <(sed -n 's/^\t *[0-9]* - \(.*\) (\(Skipped\|Disabled\))$/\1/p' "$log")
    passed=$((passed + ${count:-0} - ${#names[@]}))
    local name
    for name in "${names[@]}"; do
        skipped+=("$(basename "$build"): $name")
    done
    rm -f "$log"
}

echo "== build and test"
"$root/scripts/build.sh" "$root/build"
run_ctest "$root/build" --timeout 600

echo "== sanitizer build and test (ASan + UBSan)"
"$root/scripts/build.sh" "$root/build-sanitize" -DCOMPOUND_SANITIZE=ON -DCOMPOUND_BUILD_BENCH=OFF
# The core's tests run with leak checking; Qt and fontconfig keep caches alive until exit, so the
# window's and the report's tests run without it. The tests labelled timing measure delays that
# the sanitizers' slowdown would distort; they run in the normal build only.
run_ctest "$root/build-sanitize" --timeout 900 -L core
ASAN_OPTIONS=detect_leaks=0 run_ctest "$root/build-sanitize" --timeout 900 -LE 'core|timing'

echo "== fuzzing parse-number"
"$root/fuzz/run.sh" "${FUZZ_SECONDS:-60}"

echo "== the core on aarch64 and s390x (cross-built, under QEMU)"
"$root/scripts/test-cross.sh"

echo "== the arm64 Debian package, its window under QEMU"
"$root/scripts/package-arm64.sh"

if ((${#skipped[@]})); then
    echo "== skipped (they did not run)"
    printf '  %s\n' "${skipped[@]}"
fi
echo "tests: $passed passed, ${#skipped[@]} skipped, 0 failed"
