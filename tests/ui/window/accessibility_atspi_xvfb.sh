#!/usr/bin/env bash
# The real program read through AT-SPI by a real client (atspi_client.py), on an X server and a
# D-Bus session of its own, so no desktop's accessibility bus is involved.
#   accessibility_atspi_xvfb.sh PROGRAM
set -euo pipefail
program="$(realpath "$1")"
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/../../harness/harness.sh"

start_x_server 1280x1024 ""
export XDG_RUNTIME_DIR="$harness_work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
# The accessibility bus and registry are started on demand by this session bus, and end with it.
dbus-run-session -- /usr/bin/python3 "$here/atspi_client.py" "$program"
