#!/usr/bin/env bash
# Validates a desktop entry and an AppStream metainfo file, warnings and pedantic notes included:
# both validators print such notes but still exit 0, so any note counts as a failure.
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

# appstreamcli fails on errors and warnings only; its infos and pedantic notes are lines that
# begin with I: or P:. The web addresses are not fetched: the test must not need a network.
report=$(appstreamcli validate --pedantic --no-net "$metainfo_file" 2>&1) || {
    echo "$report"
    exit 1
}
if grep -Eq '^[EWIP]: ' <<<"$report"; then
    echo "appstreamcli validate --pedantic $metainfo_file:"
    echo "$report"
    exit 1
fi
