#!/usr/bin/env bash
# Builds the fuzz targets with clang++ (libFuzzer + ASan + UBSan), apart from the main g++
# build: each target and every source of the Qt-free core in one command. The parse-number
# target always; on x86 also the arithmetic target, which compares the core's 80-bit arithmetic
# with the x87 unit.
# Usage: fuzz/build.sh [output folder], default build-fuzz/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$root/build-fuzz}"
mkdir -p "$out"
compiler="${CXX_FUZZ:-$(command -v clang++ || command -v clang++-14)}"
targets=(parse_number_fuzz)
case "$(uname -m)" in
    x86_64 | i?86) targets+=(extended_arithmetic_fuzz) ;;
esac
for target in "${targets[@]}"; do
    "$compiler" -std=c++20 -O1 -g -fno-omit-frame-pointer \
        -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
        -I "$root/core" -I "$root/tests/core" \
        "$root/fuzz/$target.cpp" "$root"/core/*.cpp \
        -o "$out/$target"
    echo "built $out/$target"
done
