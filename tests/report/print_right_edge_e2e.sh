#!/usr/bin/env bash
# No printed line runs past the right edge of the printable area, also where a kerned pair of
# letters meets it: "Print results" end to end through CUPS (tests/harness/cups.sh), with field (2)
# holding "Ty" 800 times and Edit10 rows of "Ty", "To", "Te" and "AV" after leads of 0 to 7
# letters, so that the edge falls between every pair's letters and between the pairs. The ends of
# the printed lines are read back from the PDF with pdftotext -bbox, on a queue whose printable
# area is the whole page and on one with margins. Needs root for cupsd and cups-pdf: exits 77
# (skipped) without it.
#
#   print_right_edge_e2e.sh DRIVER
set -euo pipefail
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"

driver="$1"
. "$(dirname "$0")/../harness/harness.sh"
. "$(dirname "$0")/printed_page.sh"
start_private_cupsd
work="$harness_work"
add_pdf_queue PDF
write_margins_ppd "$work/margins.ppd"
add_pdf_queue Margins "$work/margins.ppd"

printf 'Ty%.0s' $(seq 800) > "$work/edit2.txt"
for pair in Ty To Te AV; do
    for lead in "" a aa aaa aaaa aaaaa aaaaaa aaaaaaa; do
        printf '%s' "$lead"
        printf "$pair%.0s" $(seq 200)
        printf '\n'
    done
done > "$work/edit10.txt"

for queue in PDF Margins; do
    mark_pdfs
    PRINTER="$queue" "$driver" --edit2 "$work/edit2.txt" --edit10 "$work/edit10.txt" \
        > "$work/driver.out" 2>&1 || fail "not printed on $queue: $(cat "$work/driver.out")"
    grep -qx printed "$work/driver.out" || fail "not printed on $queue: $(cat "$work/driver.out")"
    wait_for_new_pdf "$queue" || fail "no PDF arrived from $queue: $(tail -5 "$cups_dir/log/error_log")"
    right="$(sed -n 's/^right edge: //p' "$work/driver.out")"
    # Each printed line of the long texts is one word, from its first letter to its last
    # letter's advance; the worst one, and how many lines reach within a pair of the edge.
    read -r worst near < <(pdftotext -bbox "$pdf" - | awk -v right="$right" -F'"' '
        /<word / { end = $6; if (end > worst) worst = end; if (end > right - 15) near++ }
        END { printf "%.3f %d\n", worst, near }')
    rm -f "$pdf"
    echo "$queue: printable area ends at $right pt; lines end at most at $worst pt; $near lines end within 15 pt of it"
    awk -v worst="$worst" -v right="$right" 'BEGIN { exit !(worst <= right + 0.005) }' \
        || fail "$queue: a line ends at $worst pt, past the printable area's edge at $right pt"
    [ "$near" -ge 100 ] || fail "$queue: only $near lines came near the edge"
done
echo "no printed line ran past the printable area's right edge"
