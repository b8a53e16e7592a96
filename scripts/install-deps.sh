#!/usr/bin/env bash
# Installs the Debian packages listed in scripts/packages.txt (or in the lists given, as paths
# relative to scripts/) that are not installed yet.
set -euo pipefail
cd "$(dirname "$0")"

(($#)) || set -- packages.txt
# Read first, so that a list that cannot be read fails here rather than installing less.
lists="$(cat "$@")"
mapfile -t wanted < <(grep -v -e '^#' -e '^$' <<< "$lists")
missing=()
for package in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' \
        || missing+=("$package")
done
if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi
