#!/usr/bin/env bash
# The differential test on the xcb platform, on an X server of its own: the primary selection and
# X11's key conventions exist only there.
#   edit_field_differential_xvfb.sh PROGRAM [ARGUMENTS…]
set -euo pipefail
. "$(dirname "$0")/../xvfb_session.sh"
start_x_server 1280x1024
"$@"
