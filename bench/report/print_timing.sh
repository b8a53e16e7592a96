#!/usr/bin/env bash
# "Print results" with a long text in Edit10, timed end to end through a CUPS server of its own
# with a cups-pdf queue (set up as tests/report/print_e2e.sh does: a private configuration and
# spool in a temporary folder, a socket there only). print_timing_driver answers Qt's print
# dialog with Enter and reports the time from that Enter until the job is spooled in CUPS, the
# time the window stays busy. The script also reports the driver's peak resident memory, the
# time until cups-pdf has written the PDF, and its pages. Goal: under 5 s for 1 MB.
# Needs root (cupsd, cups-pdf). cups-pdf writes into ${HOME}/PDF; the new PDFs are removed.
#
#   bench/report/print_timing.sh BUILD_DIRECTORY [CHARACTERS [RUNS]]    1000000 and 3 by default
set -euo pipefail
export PATH="$PATH:/usr/sbin:/sbin"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"

build="${1:?usage: $0 BUILD_DIRECTORY [CHARACTERS [RUNS]]}"
characters="${2:-1000000}"
runs="${3:-3}"
driver="$build/bench/report/print_timing_driver"
[ -x "$driver" ] || { echo "missing $driver: build it first" >&2; exit 1; }
[ "$(id -u)" -eq 0 ] || { echo "cupsd and cups-pdf need root" >&2; exit 1; }
[ -x /usr/lib/cups/backend/cups-pdf ] || { echo "printer-driver-cups-pdf is missing" >&2; exit 1; }

work="$(mktemp -d /tmp/print-timing.XXXXXX)"
cupsd_pid=""
stop_cupsd() {
    if [ -n "$cupsd_pid" ]; then
        kill "$cupsd_pid" 2> /dev/null || true
        wait "$cupsd_pid" 2> /dev/null || true
    fi
    rm -rf "$work"
}
trap stop_cupsd EXIT

mkdir -p "$work/conf/ppd" "$work/spool/tmp" "$work/cache" "$work/state" "$work/log"
chmod 755 "$work" "$work/conf" "$work/spool"
chmod 1777 "$work/spool/tmp"
cat > "$work/conf/cups-files.conf" << CONF
SystemGroup root
ServerRoot $work/conf
RequestRoot $work/spool
TempDir $work/spool/tmp
CacheDir $work/cache
StateDir $work/state
AccessLog $work/log/access_log
ErrorLog $work/log/error_log
PageLog $work/log/page_log
CONF
cat > "$work/conf/cupsd.conf" << CONF
Listen $work/cups.sock
LogLevel info
Browsing No
WebInterface No
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
cupsd -f -c "$work/conf/cupsd.conf" -s "$work/conf/cups-files.conf" > "$work/cupsd.out" 2>&1 &
cupsd_pid=$!
export CUPS_SERVER="$work/cups.sock"
for _ in $(seq 50); do
    lpstat -r 2> /dev/null | grep -q "is running" && break
    sleep 0.2
done
lpstat -r | grep -q "is running" || { echo "cupsd did not start" >&2; exit 1; }
lpadmin -p PDF -E -v cups-pdf:/ -m lsb/usr/cups-pdf/CUPS-PDF_opt.ppd \
    -o pdftops-renderer-default=pdftocairo 2> /dev/null
lpadmin -d PDF

out_dir="$(sed -n 's/^[[:space:]]*Out[[:space:]]\+//p' /etc/cups/cups-pdf.conf 2> /dev/null | tail -1)"
out_dir="${out_dir:-\${HOME\}/PDF}"
user="$(id -un)"
home="$(getent passwd "$user" | cut -d: -f6)"
out_dir="${out_dir//\$\{HOME\}/$home}"
out_dir="${out_dir//\$\{USER\}/$user}"

echo "Edit10: $characters characters; $runs runs"
spooled=()
for run in $(seq "$runs"); do
    touch "$work/before"
    sleep 0.01
    start=$(date +%s%N)
    "$driver" "$characters" > "$work/driver.out" 2>> "$work/driver.err" \
        || { cat "$work/driver.out"; echo "the print failed" >&2; exit 1; }
    grep -qx printed "$work/driver.out" || { cat "$work/driver.out"; exit 1; }
    ms="$(sed -n 's/^enter_to_spooled_ms: //p' "$work/driver.out")"
    spooled+=("$ms")
    # The job is spooled once the driver has returned; cups-pdf then writes the PDF.
    pdf=""
    for _ in $(seq 1200); do
        if [ -z "$(lpstat -o PDF 2> /dev/null)" ]; then
            pdf="$(find "$out_dir" -name '*.pdf' -newer "$work/before" 2> /dev/null | head -1)"
            [ -n "$pdf" ] && break
        fi
        sleep 0.1
    done
    written=$((($(date +%s%N) - start) / 1000000))
    [ -n "$pdf" ] || { echo "no PDF arrived: $(tail -3 "$work/log/error_log")" >&2; exit 1; }
    pages="$(pdfinfo "$pdf" 2> /dev/null | sed -n 's/^Pages:[[:space:]]*//p')"
    rm -f "$pdf"
    printf 'run %d: Enter to spooled %d ms; peak memory %d MB; PDF written %d ms after the start, %s pages\n' \
        "$run" "$ms" "$(($(sed -n 's/^peak_memory_kb: //p' "$work/driver.out") / 1024))" \
        "$written" "$pages"
done
median="$(printf '%s\n' "${spooled[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p")"
echo "median Enter to spooled: $median ms"
