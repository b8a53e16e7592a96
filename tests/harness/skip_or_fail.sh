# Sourced by the test scripts: skip_or_fail REASON ends a test that cannot run on this machine,
# because a tool is missing or it needs root.
#
# On a developer's machine the test is skipped: exit 77, which ctest reports as skipped. Under
# CI=true it fails instead, naming what was missing: CI's own scripts install everything the
# tests need, so a skip there would only hide a missing install step behind a green run.
skip_or_fail() {
    if [ "${CI:-}" = true ]; then
        echo "FAILED: cannot run: $* (under CI=true no test may be skipped)" >&2
        exit 1
    fi
    echo "SKIPPED: $*"
    exit 77
}
