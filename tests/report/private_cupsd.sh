# A CUPS server of the test's own, sourced by the printing scripts: a private configuration and
# spool in a temporary folder, listening on a socket there only, so a CUPS already running on
# the machine is neither used nor disturbed. Needs root for cupsd and cups-pdf: without it, or
# without one of its tools, skip_or_fail (../harness/skip_or_fail.sh) skips the test, and under
# CI=true fails it.
#
#   . private_cupsd.sh        defines skip_or_fail, fail, start_private_cupsd, wait_for_jobs,
#                             new_pdfs, mark_pdfs and the variables below; the caller's EXIT trap
#                             must call stop_private_cupsd
#   start_private_cupsd       starts it in $work and exports CUPS_SERVER
#   add_queue NAME [PPD-FILE] adds a cups-pdf queue NAME, with cups-pdf's own PPD or PPD-FILE
#   pages_of PDF              prints the number of pages of PDF
#   wait_for_new_pdf QUEUE    waits up to 2 minutes for QUEUE to empty and a PDF to arrive
#                             since mark_pdfs; sets $pdf to it (empty, and fails, if none came)
#
# $work     the temporary folder, removed by stop_private_cupsd
# $out_dir  where cups-pdf writes its PDFs for the user who prints

. "$(dirname "${BASH_SOURCE[0]}")/../harness/skip_or_fail.sh"
fail() {
    echo "FAILED: $*"
    exit 1
}

export PATH="$PATH:/usr/sbin:/sbin"
[ "$(id -u)" -eq 0 ] || skip_or_fail "cupsd and cups-pdf need root"
for tool in cupsd lpadmin lpstat cupsaccept cupsreject pdftotext pdftoppm pdftocairo pdfinfo; do
    command -v "$tool" > /dev/null || skip_or_fail "$tool is not installed"
done
[ -x /usr/lib/cups/backend/cups-pdf ] || skip_or_fail "printer-driver-cups-pdf is not installed"

work="$(mktemp -d /tmp/print-e2e.XXXXXX)"
cupsd_pid=""
stop_private_cupsd() {
    if [ -n "$cupsd_pid" ]; then
        kill "$cupsd_pid" 2> /dev/null || true
        wait "$cupsd_pid" 2> /dev/null || true
    fi
    rm -rf "$work"
}

start_private_cupsd() {
    mkdir -p "$work/conf/ppd" "$work/spool/tmp" "$work/cache" "$work/state" "$work/log"
    chmod 755 "$work" "$work/conf" "$work/spool"
    chmod 1777 "$work/spool/tmp"
    cat > "$work/conf/cups-files.conf" << EOF
SystemGroup root
ServerRoot $work/conf
RequestRoot $work/spool
TempDir $work/spool/tmp
CacheDir $work/cache
StateDir $work/state
AccessLog $work/log/access_log
ErrorLog $work/log/error_log
PageLog $work/log/page_log
EOF
    cat > "$work/conf/cupsd.conf" << EOF
Listen $work/cups.sock
LogLevel info
Browsing No
WebInterface No
DirtyCleanInterval 0
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
    cupsd -f -c "$work/conf/cupsd.conf" -s "$work/conf/cups-files.conf" > "$work/cupsd.out" 2>&1 &
    cupsd_pid=$!
    export CUPS_SERVER="$work/cups.sock"
    for _ in $(seq 50); do
        lpstat -r 2> /dev/null | grep -q "is running" && break
        sleep 0.2
    done
    lpstat -r | grep -q "is running" || fail "cupsd did not start: $(cat "$work/cupsd.out")"
}

# Where cups-pdf writes: its Out setting (default ${HOME}/PDF) for the user who prints.
out_dir="$(sed -n 's/^[[:space:]]*Out[[:space:]]\+//p' /etc/cups/cups-pdf.conf 2> /dev/null \
    | tail -1)"
out_dir="${out_dir:-\${HOME\}/PDF}"
user="$(id -un)"
home="$(getent passwd "$user" | cut -d: -f6)"
out_dir="${out_dir//\$\{HOME\}/$home}"
out_dir="${out_dir//\$\{USER\}/$user}"

add_queue() {
    local ppd=(-m lsb/usr/cups-pdf/CUPS-PDF_opt.ppd)
    [ -z "${2:-}" ] || ppd=(-P "$2")
    lpadmin -p "$1" -E -v cups-pdf:/ "${ppd[@]}" -o pdftops-renderer-default=pdftocairo 2> /dev/null
}
pages_of() {
    pdfinfo "$1" 2> /dev/null | sed -n 's/^Pages:[[:space:]]*//p'
}

# Waits until no job is left in any queue.
wait_for_jobs() {
    for _ in $(seq 300); do
        [ -z "$(lpstat -o 2> /dev/null)" ] && return 0
        sleep 0.2
    done
    fail "a job did not leave its queue: $(tail -5 "$work/log/error_log")"
}
# The PDFs cups-pdf wrote since the last mark_pdfs.
mark_pdfs() {
    touch "$work/before"
    sleep 0.01
}
new_pdfs() {
    find "$out_dir" -name '*.pdf' -newer "$work/before" 2> /dev/null || true
}
wait_for_new_pdf() {
    pdf=""
    for _ in $(seq 1200); do
        if [ -z "$(lpstat -o "$1" 2> /dev/null)" ]; then
            pdf="$(new_pdfs | head -1)"
            [ -n "$pdf" ] && return 0
        fi
        sleep 0.1
    done
    return 1
}

# Writes a PPD for cups-pdf whose printable area on A4 leaves 4 pt on the left, 54 pt at the top,
# 4 pt on the right and 18 pt at the bottom: cups-pdf's own PPD with that imageable area.
write_margins_ppd() { # FILE
    sed 's|^\*ImageableArea A4/A4: .*|*ImageableArea A4/A4: "4 18 591 788"|' \
        /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd > "$1"
}

# The page's origin is the top-left corner of the printable area, with no margin of the report's
# own. pdftocairo's SVG gives each glyph's pen position: its left, and its baseline, the font's
# ascent below the top of its line. Lines 1 and 2 are empty, each as high as the font's
# characters (h); line 3 is text, h + 2 device units high, line 4 empty: line 3's top lies 2h
# below the area's top and line 5's 2h + 2 units below line 3's.
# Prints "left top": line 3's left and the top of line 1 that line 3's place gives, in points
# from the top-left corner of the page as printed on: the paper's, or with "landscape", the
# corner a landscape page has on portrait paper, its bottom-left (x up the paper, y across it).
origin_of() { # PDF ASCENT [landscape]
    local height
    height="$(pdfinfo "$1" | awk '/^Page size:/ { print $5 }')"
    pdftocairo -svg -f 1 -l 1 "$1" - | grep -o '<use [^>]*>' \
        | awk -F'"' -v ascent="$2" -v landscape="${3:-}" -v height="$height" '
            { x = $4; y = $6 }
            landscape { turned = x; x = height - y; y = turned }
            NR == 1 { left = x; b3 = y }
            (y - b3) ^ 2 > 1 && !b5 { b5 = y }
            END { printf "%.2f %.2f\n", left, b3 - ascent - (b5 - b3) }'
}
# Checks that the report's text starts at LEFT TOP, within 1.5 pt; ASCENT is its font's ascent
# on the printer, in points.
expect_origin() { # PDF LEFT TOP ASCENT WHAT [landscape]
    local origin
    origin="$(origin_of "$1" "$4" "${6:-}")"
    echo "text origin: $origin (expected: $2 $3)"
    awk -v o="$origin" -v l="$2" -v t="$3" 'BEGIN {
        split(o, at, " "); exit !((at[1] - l) ^ 2 <= 2.25 && (at[2] - t) ^ 2 <= 2.25) }' \
        || fail "$5: the text starts at $origin, not at $2 $3"
}
