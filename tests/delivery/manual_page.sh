#!/usr/bin/env bash
# The manual page as the package installs it (gzip-compressed) must render without a single
# warning, both through groff with every warning on and through man, as lintian runs it.
# Usage: manual_page.sh PAGE.1.gz
set -euo pipefail
page=$1
. "$(dirname "$0")/../harness/harness.sh"
harness_begin
work="$harness_work"

gzip -t "$page"
gzip -dc "$page" >"$work/page.1"
groff -man -ww -Tutf8 -z "$work/page.1" 2>"$work/groff.err"
# man prints its own and groff's warnings on standard error; MANWIDTH keeps the lines as long as
# in a common terminal, where lintian also checks.
LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" >/dev/null \
    2>"$work/man.err"
if [ -s "$work/groff.err" ] || [ -s "$work/man.err" ]; then
    echo "the manual page $page does not render cleanly:"
    cat "$work/groff.err" "$work/man.err"
    exit 1
fi
# What a reader sees first: the name line and the sections the page promises.
rendered=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" 2>/dev/null)
for section in NAME SYNOPSIS DESCRIPTION OPTIONS ENVIRONMENT FILES "EXIT STATUS" "SEE ALSO"; do
    grep -qx "$section" <<<"$rendered" ||
        { echo "the manual page has no $section section"; exit 1; }
done
echo "$rendered" | sed -n '1,8p'
