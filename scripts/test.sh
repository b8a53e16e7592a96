#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the normal build, the same tests under
# AddressSanitizer + UndefinedBehaviorSanitizer, and the parse-number fuzzer for a bounded time.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"

echo "== build and test"
"$root/scripts/build.sh" "$root/build"
ctest --test-dir "$root/build" --output-on-failure --timeout 600

echo "== sanitizer build and test (ASan + UBSan)"
"$root/scripts/build.sh" "$root/build-sanitize" -DCOMPOUND_SANITIZE=ON -DCOMPOUND_BUILD_BENCH=OFF
# The core's tests run with leak checking; Qt and fontconfig keep caches alive until exit, so the
# window's and the report's tests run without it.
ctest --test-dir "$root/build-sanitize" --output-on-failure --timeout 900 -L core
ASAN_OPTIONS=detect_leaks=0 ctest --test-dir "$root/build-sanitize" --output-on-failure \
    --timeout 900 -LE core

echo "== fuzzing parse-number"
"$root/fuzz/run.sh" "${FUZZ_SECONDS:-60}"
