#!/usr/bin/env bash
# Installs what is missing, builds build/ as Release (the build scripts/test.sh tests) and starts
# the calculator.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$root/build" -DCMAKE_BUILD_TYPE=Release
exec "$root/build/ui/compound-interest"
