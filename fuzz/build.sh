#!/usr/bin/env bash
# Builds the parse-number fuzz target with clang++ (libFuzzer + ASan + UBSan), apart from the
# main g++ build: the target and every source of the Qt-free core in one command.
# Usage: fuzz/build.sh [output binary], default build-fuzz/parse_number_fuzz.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$root/build-fuzz/parse_number_fuzz}"
mkdir -p "$(dirname "$out")"
compiler="${CXX_FUZZ:-$(command -v clang++ || command -v clang++-14)}"
"$compiler" -std=c++20 -O1 -g -fno-omit-frame-pointer \
    -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
    -I "$root/core" \
    "$root/fuzz/parse_number_fuzz.cpp" "$root"/core/*.cpp \
    -o "$out"
echo "built $out"
