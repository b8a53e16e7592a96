#!/usr/bin/env bash
# "Print results" end to end through CUPS. Starts a cupsd of its own (tests/harness/cups.sh), adds a
# cups-pdf queue, presses "Print results" on the worked example with print_e2e_driver (the real
# QPrinter, the dialog answered OK) and reads the PDF that cups-pdf writes back with pdftotext.
# Also checks the failures CUPS can cause. Needs root for cupsd and cups-pdf: skipped without it,
# failed for want of it under CI=true.
#
#   print_e2e.sh DRIVER [--png FILE]    --png: also save the printed page as a PNG at 60 dpi
set -euo pipefail
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"

driver="$1"
png=""
if [ "${2:-}" = "--png" ]; then
    png="$(realpath -m "$3")"
fi

. "$(dirname "$0")/../harness/harness.sh"
. "$(dirname "$0")/printed_page.sh"
start_private_cupsd
work="$harness_work"

# Presses "Print results" once (driver arguments after the case name; an environment for the
# driver may come first as NAME=value words) and leaves its output in $work/driver.out.
press() {
    local name="$1"
    shift
    mark_pdfs
    echo "-- $name"
    set +e
    env "$@" > "$work/driver.out" 2>> "$work/driver.err"
    pressed_status=$?
    set -e
    cat "$work/driver.out"
}
expect_failure() {
    local text="$1"
    [ "$pressed_status" -eq 1 ] && grep -qxF "EPrinter: $text" "$work/driver.out" \
        || fail "expected the failure \"$text\""
    wait_for_jobs
    [ -z "$(new_pdfs)" ] || fail "something was printed: $(new_pdfs)"
}

# --- failures before anything is printed -----------------------------------------------------
press "no printer at all" "$driver"
expect_failure "There is no default printer currently selected"

press "no CUPS server to ask" CUPS_SERVER="$work/none.sock" "$driver"
[ "$pressed_status" -eq 1 ] \
    && [ "$(sed -n '2,$p' "$work/driver.out")" = "EOSError: System Error.  Code: 1282.
server-error-service-unavailable" ] || fail "expected the system's failure"

add_pdf_queue PDF
lpadmin -d PDF

press "PRINTER names a queue that does not exist" PRINTER=bogus "$driver"
expect_failure "There is no default printer currently selected"

press "Qt cannot create the spool file" TMPDIR=/nonexistent "$driver"
expect_failure "Printer selected is not valid"

cupsreject PDF
press "the queue refuses the job" "$driver"
expect_failure "Printer is not currently printing"
cupsaccept PDF

# --- the worked example on paper -------------------------------------------------------------
press "worked example" "$driver"
[ "$pressed_status" -eq 0 ] || fail "the worked example was not printed"
date_text="$(sed -n 's/^date: //p' "$work/driver.out")"
wait_for_jobs
mapfile -t printed < <(new_pdfs)
[ "${#printed[@]}" -eq 1 ] || fail "expected one new PDF in $out_dir, found ${#printed[@]}"
pdf="${printed[0]}"
echo "printed: $pdf"

# The worked example's lines with text, in order, as the page shows them.
sed "s|@DATE@|$date_text|" "$(dirname "$0")/worked_example_page.txt" > "$work/expected.txt"
# The lines with text, in order; empty lines leave no text in a PDF.
pdftotext -layout "$pdf" - | sed -e 's/[[:space:]]*$//' -e '/^$/d' > "$work/printed.txt"
diff -u "$work/expected.txt" "$work/printed.txt" || fail "the printed text differs"
[ "$(pages_of "$pdf")" = 1 ] \
    || fail "the report is not on one page"
if [ -n "$png" ]; then
    pdftoppm -png -r 60 -f 1 -l 1 -singlefile "$pdf" "$work/page"
    mkdir -p "$(dirname "$png")"
    cp "$work/page.png" "$png"
    echo "page image: $png"
fi

# The page's origin: the top-left corner of the printable area, here the page's.
expect_origin "$pdf" 0 0 "$(sed -n 's/^ascent: //p' "$work/driver.out")" \
    "cups-pdf, whose printable area is the whole page"
rm -f "$pdf"

# A queue whose printable area leaves 4 pt on the left and 54 pt at the top of an A4 page: the
# text starts at that area's corner.
write_margins_ppd "$work/margins.ppd"
add_pdf_queue Margins "$work/margins.ppd"
press "a printable area inside the page" PRINTER=Margins "$driver"
[ "$pressed_status" -eq 0 ] || fail "the report was not printed on Margins"
wait_for_jobs
mapfile -t printed < <(new_pdfs)
[ "${#printed[@]}" -eq 1 ] || fail "expected one new PDF from Margins, found ${#printed[@]}"
pdftotext -layout "${printed[0]}" - | sed -e 's/[[:space:]]*$//' -e '/^$/d' > "$work/printed.txt"
diff -u "$work/expected.txt" "$work/printed.txt" || fail "the text printed on Margins differs"
expect_origin "${printed[0]}" 4 54 "$(sed -n 's/^ascent: //p' "$work/driver.out")" \
    "a printable area inside the page"
rm -f "${printed[0]}"
lpadmin -x Margins

# Copies come from the printer's settings: the report is written once, CUPS prints it twice.
press "two copies" "$driver" --copies 2
[ "$pressed_status" -eq 0 ] || fail "the copies were not printed"
wait_for_jobs
mapfile -t printed < <(new_pdfs)
[ "${#printed[@]}" -eq 1 ] || fail "expected one new PDF for two copies, found ${#printed[@]}"
pages="$(pages_of "${printed[0]}")"
[ "$pages" = 2 ] || fail "two copies gave $pages pages"
rm -f "${printed[0]}"

# Cancel in Qt's dialog after picking another queue keeps the printer as it was, and prints
# nothing. A new printer object starts with collation off, as the dialog's defaults have it.
lpadmin -p Other -E -v cups-pdf:/ -m lsb/usr/cups-pdf/CUPS-PDF_opt.ppd 2> /dev/null
press "another queue picked, then Cancel" "$driver" --cancel-after Other
[ "$pressed_status" -eq 0 ] && grep -qx "cancelled" "$work/driver.out" \
    || fail "the dialog was not cancelled"
grep -qx "current printer: PDF" "$work/driver.out" || fail "Cancel changed the current printer"
grep -qx "collate copies: no" "$work/driver.out" || fail "the printer starts with collation on"
wait_for_jobs
[ -z "$(new_pdfs)" ] || fail "something was printed: $(new_pdfs)"
lpadmin -x Other

# The queue chosen in the dialog is deleted before OK.
press "the chosen queue vanishes" "$driver" --while-dialog "lpadmin -x PDF"
expect_failure "Operation not supported on selected printer"

echo "all print cases passed"
