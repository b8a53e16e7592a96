#!/usr/bin/env bash
# Runs a field test on the xcb platform, on an X server of its own: the primary selection and
# X11's key conventions exist only there.
#   run_on_xvfb.sh PROGRAM [ARGUMENTS…]
set -euo pipefail
. "$(dirname "$0")/../../harness/harness.sh"
start_x_server 1280x1024
"$@"
