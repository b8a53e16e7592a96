#!/usr/bin/env bash
# "Print results" with a long text in Edit10, timed end to end through a CUPS server of its own
# with a cups-pdf queue (tests/harness/cups.sh). print_timing_driver answers Qt's print
# dialog with Enter and reports the time from that Enter until the job is spooled in CUPS, the
# time the window stays busy. The script also reports the driver's peak resident memory, the
# time until cups-pdf has written the PDF, and its pages. Goal: under 5 s for 1 MB.
# Needs root (cupsd, cups-pdf). cups-pdf writes into ${HOME}/PDF; the new PDFs are removed.
#
#   bench/report/print_timing.sh BUILD_DIRECTORY [CHARACTERS [RUNS]]    1000000 and 3 by default
set -euo pipefail
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"

build="${1:?usage: $0 BUILD_DIRECTORY [CHARACTERS [RUNS]]}"
characters="${2:-1000000}"
runs="${3:-3}"
driver="$build/bench/report/print_timing_driver"
[ -x "$driver" ] || { echo "missing $driver: build it first" >&2; exit 1; }

. "$(dirname "$0")/../../tests/harness/harness.sh"
start_private_cupsd
work="$harness_work"
add_pdf_queue PDF
lpadmin -d PDF


echo "Edit10: $characters characters; $runs runs"
spooled=()
for run in $(seq "$runs"); do
    mark_pdfs
    start=$(date +%s%N)
    "$driver" "$characters" > "$work/driver.out" 2>> "$work/driver.err" \
        || { cat "$work/driver.out"; echo "the print failed" >&2; exit 1; }
    grep -qx printed "$work/driver.out" || { cat "$work/driver.out"; exit 1; }
    ms="$(sed -n 's/^enter_to_spooled_ms: //p' "$work/driver.out")"
    spooled+=("$ms")
    # The job is spooled once the driver has returned; cups-pdf then writes the PDF.
    wait_for_new_pdf PDF || { echo "no PDF arrived: $(tail -3 "$cups_dir/log/error_log")" >&2; exit 1; }
    written=$((($(date +%s%N) - start) / 1000000))
    pages="$(pages_of "$pdf")"
    rm -f "$pdf"
    printf 'run %d: Enter to spooled %d ms; peak memory %d MB; PDF written %d ms after the start, %s pages\n' \
        "$run" "$ms" "$(($(sed -n 's/^peak_memory_kb: //p' "$work/driver.out") / 1024))" \
        "$written" "$pages"
done
median="$(printf '%s\n' "${spooled[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p")"
echo "median Enter to spooled: $median ms"
