#!/usr/bin/env bash
# Cross-builds the core and its GoogleTest programs for 64-bit ARM (aarch64, little-endian) and
# IBM Z (s390x, big-endian) with Debian's cross compilers (scripts/cross/*.cmake), and runs every
# program under QEMU's user-mode emulator. Each test case a program lists must report that it
# passed: one that fails, is skipped, or never reports because its program crashed or hung counts
# as failed, and so do a build that fails or warns, and a program that exits with an error.
#   test-cross.sh [PROCESSOR...]      aarch64 and s390x unless given
# Builds into build-cross/PROCESSOR. The last line is "cross: N passed, N failed"; the exit
# status is non-zero when anything failed.
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh" packages.txt packages-cross.txt || exit 1

(($#)) || set -- aarch64 s390x

passed=0
failed=0
flunk() { failed=$((failed + 1)); echo "FAILED  $*"; }

tmp="$(mktemp -d /tmp/compound-cross.XXXXXX)"
trap 'rm -rf "$tmp"' EXIT

# Runs one test program: PROCESSOR TRIPLET PROGRAM. Adds its passed test cases to $passed, and
# to $failed each listed case that did not pass, plus one for an error exit with none missing.
run_program() {
    local processor=$1 triplet=$2 program=$3
    local name log emulator listed ok status=0
    name="$(basename "$program")"
    log="$tmp/$processor-$name.log"
    emulator=("qemu-$processor" -L "/usr/$triplet")
    if ! listed="$(timeout 120 "${emulator[@]}" "$program" --gtest_list_tests 2>&1)"; then
        flunk "$processor $name: could not list its tests"
        echo "$listed" | tail -n 20
        return
    fi
    # Test names are indented by two spaces under their suite's name.
    listed="$(grep -c '^  [^ ]' <<< "$listed")"
    timeout 1200 "${emulator[@]}" "$program" > "$log" 2>&1 || status=$?
    # gtest prints one such mark as each case passes; a case's own output without a final
    # newline may stand before it on the line.
    ok="$(grep -o '\[       OK \] [^ ]' "$log" | wc -l)"
    passed=$((passed + ok))
    if ((listed == 0)); then
        flunk "$processor $name: lists no test"
    elif ((ok < listed)); then
        failed=$((failed + listed - ok))
        echo "FAILED  $processor $name: $ok of $listed tests passed (exit status $status)"
        grep -E '^\[  FAILED  \]|Failure|Expected|Which is|actual' "$log" | head -n 40
        ((status == 0)) || tail -n 5 "$log"
    elif ((ok > listed)); then
        flunk "$processor $name: $ok tests passed, but it lists $listed"
    elif ((status != 0)); then
        flunk "$processor $name: all $ok tests passed, but it exited with status $status"
        tail -n 5 "$log"
    else
        echo "ok      $processor $name: $ok tests"
    fi
}

for processor in "$@"; do
    triplet="$processor-linux-gnu"
    toolchain="$root/scripts/cross/$triplet.cmake"
    build="$root/build-cross/$processor"
    echo "== $processor: build"
    if [ ! -f "$toolchain" ]; then
        flunk "$processor: no toolchain file $toolchain"
        continue
    fi
    start=$SECONDS
    log="$tmp/$processor-build.log"
    if ! { cmake -S "$root" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCOMPOUND_BUILD_GUI=OFF -DCOMPOUND_BUILD_BENCH=OFF && cmake --build "$build"; } \
        > "$log" 2>&1; then
        flunk "$processor: the build"
        grep -E '^FAILED:|error:|Error:' "$log" | head -n 40
        continue
    fi
    warnings="$(grep -c 'warning:' "$log")"
    if ((warnings)); then
        flunk "$processor: the build printed $warnings warnings"
        grep -A3 'warning:' "$log" | head -n 40
    fi
    echo "built in $((SECONDS - start)) s"

    echo "== $processor: tests under qemu-$processor"
    start=$SECONDS
    # The programs ctest knows for this build, each of which runs whole (tests/core/CMakeLists.txt).
    mapfile -t programs < <(ctest --test-dir "$build" -N -L core \
        | sed -n 's/^ *Test *#[0-9]*: *//p')
    if ((${#programs[@]} == 0)); then
        flunk "$processor: ctest lists no test program"
        continue
    fi
    for name in "${programs[@]}"; do
        if [ -x "$build/tests/core/$name" ]; then
            run_program "$processor" "$triplet" "$build/tests/core/$name"
        else
            flunk "$processor $name: not built"
        fi
    done
    echo "ran in $((SECONDS - start)) s"
done

echo "cross: $passed passed, $failed failed"
((failed == 0))
