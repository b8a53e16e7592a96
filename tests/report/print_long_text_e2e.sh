#!/usr/bin/env bash
# A long text in Edit10 printed end to end through CUPS: a cupsd of its own (tests/harness/cups.sh)
# with a cups-pdf queue, "Print results" pressed by print_e2e_driver through the real QPrinter,
# the PDF read back with pdftotext. The text, the numbers 1 to 20000 (about 110 KB), must come
# back whole and in order, broken over many lines and pages, every page but the first and last
# as full as the others. Needs root for cupsd and cups-pdf: skipped without it, failed for want
# of it under CI=true.
#
#   print_long_text_e2e.sh DRIVER
set -euo pipefail
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"

driver="$1"
. "$(dirname "$0")/../harness/harness.sh"
. "$(dirname "$0")/printed_page.sh"
start_private_cupsd
work="$harness_work"
add_pdf_queue PDF
lpadmin -d PDF

seq -s ' ' 1 20000 | tr -d '\n' > "$work/field.txt"
mark_pdfs
"$driver" --edit10 "$work/field.txt" > "$work/driver.out" 2>&1 || fail "not printed: $(cat "$work/driver.out")"
grep -qx printed "$work/driver.out" || fail "not printed: $(cat "$work/driver.out")"
wait_for_new_pdf PDF || fail "no PDF arrived: $(tail -5 "$cups_dir/log/error_log")"
cp "$pdf" "$work/report.pdf"
rm -f "$pdf"

# The field comes back whole and in order between its line's fixed text and the next line's
# (spaces at the ends of printed lines are not kept by PDF text, so all spaces are left out).
pdftotext "$work/report.pdf" - | tr -d ' \n\f' > "$work/printed.txt"
sed -e 's/.*ActualInterest\$//' -e 's/Finaltotalinbank\$.*//' "$work/printed.txt" \
    > "$work/field.printed"
tr -d ' ' < "$work/field.txt" > "$work/field.expected"
cmp -s "$work/field.expected" "$work/field.printed" \
    || fail "the field text came back changed ($(wc -c < "$work/field.printed") of $(wc -c < "$work/field.expected") characters)"

# Broken over lines and pages; the pages between the first and the one where the field ends
# (the report's empty lines 13 to 15 may follow it there) hold the same number of lines, as many
# as fit.
pages="$(pages_of "$work/report.pdf")"
[ "$pages" -ge 10 ] || fail "$pages pages for 110 KB"
field_end=""
for page in $(seq 2 "$pages"); do
    pdftotext -f "$page" -l "$page" "$work/report.pdf" - | grep -q "Final total in bank" \
        && field_end="$page" && break
done
[ -n "$field_end" ] || fail "no page holds the line after the field"
lines=()
for page in $(seq 2 $((field_end - 1))); do
    lines+=("$(pdftotext -layout -f "$page" -l "$page" "$work/report.pdf" - | grep -c '[^[:space:]]')")
done
[ "$(printf '%s\n' "${lines[@]}" | sort -u | wc -l)" -eq 1 ] \
    || fail "the full pages hold different numbers of lines: ${lines[*]}"
[ "${lines[0]}" -ge 40 ] || fail "only ${lines[0]} lines on a full page"
echo "the long text came back whole on $pages pages, ${lines[0]} lines on each full page"
