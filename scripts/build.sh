#!/usr/bin/env bash
# Configures and builds into build/ (or the folder given as $1, with extra CMake options after it).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
[ $# -eq 0 ] || shift
cmake -S "$root" -B "$build" -G Ninja "$@" > /dev/null
cmake --build "$build"
