#!/usr/bin/env bash
# A long text in Edit10 printed end to end through CUPS: a cupsd of its own (a private
# configuration and spool in a temporary folder, a socket there only) with a cups-pdf queue,
# "Print results" pressed by print_long_text_driver through the real QPrinter, the PDF read back
# with pdftotext. The text, the numbers 1 to 20000 (about 110 KB), must come back whole and in
# order, broken over many lines and pages, every page but the first and last as full as the
# others. Needs root for cupsd and cups-pdf: exits 77 (skipped) without it.
#
#   print_long_text_e2e.sh DRIVER
set -euo pipefail
export PATH="$PATH:/usr/sbin:/sbin"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"

driver="$1"
skip() {
    echo "SKIPPED: $*"
    exit 77
}
fail() {
    echo "FAILED: $*"
    exit 1
}
[ "$(id -u)" -eq 0 ] || skip "cupsd and cups-pdf need root"
for tool in cupsd lpadmin lpstat pdftotext pdfinfo; do
    command -v "$tool" > /dev/null || skip "$tool is not installed"
done
[ -x /usr/lib/cups/backend/cups-pdf ] || skip "printer-driver-cups-pdf is not installed"

work="$(mktemp -d /tmp/print-long-text.XXXXXX)"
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
lpstat -r | grep -q "is running" || fail "cupsd did not start: $(cat "$work/cupsd.out")"
lpadmin -p PDF -E -v cups-pdf:/ -m lsb/usr/cups-pdf/CUPS-PDF_opt.ppd \
    -o pdftops-renderer-default=pdftocairo 2> /dev/null
lpadmin -d PDF

out_dir="$(sed -n 's/^[[:space:]]*Out[[:space:]]\+//p' /etc/cups/cups-pdf.conf 2> /dev/null | tail -1)"
out_dir="${out_dir:-\${HOME\}/PDF}"
user="$(id -un)"
home="$(getent passwd "$user" | cut -d: -f6)"
out_dir="${out_dir//\$\{HOME\}/$home}"
out_dir="${out_dir//\$\{USER\}/$user}"

seq -s ' ' 1 20000 | tr -d '\n' > "$work/field.txt"
touch "$work/before"
sleep 0.01
"$driver" "$work/field.txt" > "$work/driver.out" 2>&1 || fail "not printed: $(cat "$work/driver.out")"
grep -qx printed "$work/driver.out" || fail "not printed: $(cat "$work/driver.out")"
pdf=""
for _ in $(seq 600); do
    if [ -z "$(lpstat -o PDF 2> /dev/null)" ]; then
        pdf="$(find "$out_dir" -name '*.pdf' -newer "$work/before" 2> /dev/null | head -1)"
        [ -n "$pdf" ] && break
    fi
    sleep 0.2
done
[ -n "$pdf" ] || fail "no PDF arrived: $(tail -5 "$work/log/error_log")"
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
pages="$(pdfinfo "$work/report.pdf" | sed -n 's/^Pages:[[:space:]]*//p')"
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
