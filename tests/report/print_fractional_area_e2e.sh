#!/usr/bin/env bash
# The report starts at the printable area's top-left corner and keeps inside its right edge, to a
# hundredth of a point, also where those edges lie at fractions of a point: "Print results" end to
# end through CUPS (tests/harness/cups.sh), on three queues of its own whose PPDs give A4 these
# imageable areas (left, bottom, right and top edges, in points up from the paper's bottom-left):
#   Fractional  "18.5 36.3 576.7 805.9"   edges at 18.5 pt from the left, 36.1 pt from the top
#   Whole       "0 0 595 842"             the whole page
#   Margins36   "36 36 559 806"           36 pt on every side
# Field (2) holds "Ty" 800 times and Edit10 rows of "Ty", "To", "Te", "AV", "il" and "1." after
# leads of 0 to 7 letters, so that the long lines meet the right edge in many places. Read back
# from the PDF: the lines' left and right ends (pdftotext -bbox), and where line 3's baseline
# lies (pdftocairo -svg), from which the area's top follows: lines 1 and 2 are empty, each one
# character height h high, so line 3's top is 2h below the area's top; line 5's baseline lies
# 2h + 2 device units below line 3's. Needs root for cupsd and cups-pdf: exits 77 (skipped)
# without it.
#
#   print_fractional_area_e2e.sh DRIVER
set -euo pipefail
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"

driver="$1"
# The PDF's positions are read to a thousandth of a point; a device unit at 1200 dpi is 0.06 pt:
# a corner must lie within a hundredth of a point of the area's.
tolerance=0.01
unit="$(awk 'BEGIN { print 72 / 1200 }')"
. "$(dirname "$0")/../harness/harness.sh"
start_private_cupsd
work="$harness_work"

printf 'Ty%.0s' $(seq 800) > "$work/edit2.txt"
for pair in Ty To Te AV il 1.; do
    for lead in "" a aa aaa aaaa aaaaa aaaaaa aaaaaaa; do
        printf '%s' "$lead"
        printf "$pair%.0s" $(seq 200)
        printf '\n'
    done
done > "$work/edit10.txt"

within() { awk -v a="$1" -v b="$2" -v t="$tolerance" 'BEGIN { exit !((a - b) ^ 2 <= t * t) }'; }

# Prints "LEFT TOP RIGHT NEAR" of the report in PDF: the leftmost start and the rightmost end of
# its words, the top of its first line, and how many words end within 3 pt of EDGE. The top
# comes from the first two baselines on page 1, those of lines 3 and 5; a baseline lies the
# font's ascent, in whole device units, below the top of its line.
measure() { # PDF ASCENT EDGE
    local top
    top="$(pdftocairo -svg -f 1 -l 1 "$1" - | grep -o '<use [^>]*>' \
        | awk -F'"' -v ascent="$2" -v unit="$unit" '
            BEGIN { ascent = int(ascent / unit + 0.5) * unit }
            { y = $6 } NR == 1 { b3 = y } (y - b3) ^ 2 > 1 && !b5 { b5 = y }
            END { printf "%.3f\n", b3 - ascent - (b5 - b3 - 2 * unit) }')" || return 1
    pdftotext -bbox "$1" - | awk -F'"' -v top="$top" -v edge="$3" '
        /<word / { if (!seen || $2 < low) low = $2; if ($6 > high) high = $6; seen = 1
                   if ($6 > edge - 3) near++ }
        END { printf "%.3f %s %.3f %d\n", low, top, high, near }'
}

# Prints on a queue whose A4 imageable area is AREA and checks the report against it: as the
# program handed the job to CUPS (the job's document, which CUPS keeps in its spool), and its
# corner also as cups-pdf wrote the page. CUPS's filters on the way to cups-pdf (PostScript and
# Ghostscript) place a long line's letters a little further apart than the program did; where
# the lines end there is only reported.
check_queue() { # QUEUE AREA LEFT TOP RIGHT
    local queue="$1" left="$3" top="$4" right="$5" ascent job near sent printed what at_left at_top
    local sent_left sent_top sent_right printed_left printed_top printed_right
    # cups-pdf's own PPD, its A4 area set to AREA.
    sed "s|^\*ImageableArea A4/A4: .*|*ImageableArea A4/A4: \"$2\"|" \
        /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd > "$work/$queue.ppd"
    grep -q "^\*ImageableArea A4/A4: \"$2\"" "$work/$queue.ppd" \
        || fail "cups-pdf's PPD has no A4 imageable area to set"
    add_pdf_queue "$queue" "$work/$queue.ppd" || fail "lpadmin did not add the queue $queue"

    mark_pdfs
    PRINTER="$queue" "$driver" --edit2 "$work/edit2.txt" --edit10 "$work/edit10.txt" \
        > "$work/driver.out" 2>&1 || fail "not printed on $queue: $(cat "$work/driver.out")"
    grep -qx printed "$work/driver.out" || fail "not printed on $queue: $(cat "$work/driver.out")"
    wait_for_new_pdf "$queue" \
        || fail "no PDF arrived from $queue: $(tail -5 "$cups_dir/log/error_log")"
    ascent="$(sed -n 's/^ascent: //p' "$work/driver.out")"
    [ -n "$ascent" ] || fail "$queue: the driver gave no ascent: $(cat "$work/driver.out")"
    job="$(find "$cups_dir/spool" -maxdepth 1 -name 'd*' -newer "$cups_dir/before")" \
        || fail "$queue: CUPS's spool could not be read"
    job="${job%%$'\n'*}"
    [ -n "$job" ] || fail "$queue: CUPS kept no document of the job in its spool"

    sent="$(measure "$job" "$ascent" "$right")" \
        || fail "$queue: the job's document could not be read"
    printed="$(measure "$pdf" "$ascent" "$right")" \
        || fail "$queue: cups-pdf's page could not be read"
    read -r sent_left sent_top sent_right near <<< "$sent"
    read -r printed_left printed_top printed_right _ <<< "$printed"
    rm -f "$pdf"
    echo "$queue: printable area from $left, $top to $right pt. As sent: lines start at" \
        "$sent_left pt, the top at $sent_top pt, lines end at most at $sent_right pt ($near" \
        "within 3 pt of the edge). As cups-pdf printed it: $printed_left, $printed_top," \
        "$printed_right pt"
    for at in "sent $sent_left $sent_top" "printed $printed_left $printed_top"; do
        read -r what at_left at_top <<< "$at"
        within "$at_left" "$left" \
            || fail "$queue: the lines $what start at $at_left pt, not at $left pt"
        within "$at_top" "$top" \
            || fail "$queue: the text $what has its top at $at_top pt, not at $top pt"
    done
    awk -v worst="$sent_right" -v right="$right" 'BEGIN { exit !(worst <= right + 0.005) }' \
        || fail "$queue: a line sent ends at $sent_right pt, past the area's edge at $right pt"
    [ "$near" -ge 10 ] || fail "$queue: only $near lines came within 3 pt of the right edge"
}

check_queue Fractional "18.5 36.3 576.7 805.9" 18.5 36.1 576.7
check_queue Whole "0 0 595 842" 0 0 595
check_queue Margins36 "36 36 559 806" 36 36 559
echo "the report keeps to the printable area, fractional edges and whole ones"
