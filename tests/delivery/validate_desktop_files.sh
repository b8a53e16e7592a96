#!/usr/bin/env bash
# Validates a desktop entry and an AppStream metainfo file, warnings included: the desktop
# entry's validator prints its hints but still exits 0, so any output counts as a failure.
# Usage: validate_desktop_files.sh DESKTOP-FILE METAINFO-FILE
set -euo pipefail
desktop_file=$1
metainfo_file=$2

report=$(desktop-file-validate "$desktop_file" 2>&1) || { echo "$report"; exit 1; }
if [ -n "$report" ]; then
    echo "desktop-file-validate $desktop_file:"
    echo "$report"
    exit 1
fi

# Without --pedantic, appstreamcli fails on errors and warnings and lets infos pass.
appstreamcli validate --no-net "$metainfo_file"
