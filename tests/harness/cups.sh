# shellcheck shell=bash
# A CUPS server of the test's own with cups-pdf queues: a private configuration and spool in
# $cups_dir, listening on a socket there only, so a CUPS already running on the machine is
# neither used nor disturbed. It needs root for cupsd and cups-pdf (see harness.sh).
#
#   private_cups_missing        prints what is missing for it here (root, a tool): nothing when it
#                               can run
#   start_private_cupsd         skip_or_fail when something is missing; otherwise starts cupsd,
#                               exports CUPS_SERVER, and sets cups_dir and out_dir (where cups-pdf
#                               writes the PDFs of the user who prints)
#   add_pdf_queue NAME [PPD]    adds a cups-pdf queue NAME, with cups-pdf's own PPD or the file PPD
#   pages_of PDF                prints the number of pages of PDF
#   wait_for_jobs               waits up to a minute until no job is left in any queue
#   mark_pdfs, new_pdfs         new_pdfs prints the PDFs cups-pdf wrote since the last mark_pdfs
#   wait_for_new_pdf QUEUE      waits up to 2 minutes for QUEUE to empty and a PDF to arrive since
#                               mark_pdfs; sets $pdf to it (empty, and returns 1, if none came)
cups_dir=""
cups_tools="cupsd lpadmin lpstat cupsaccept cupsreject pdftotext pdftoppm pdftocairo pdfinfo"

private_cups_missing() {
    if [ "$(id -u)" -ne 0 ]; then
        echo "cupsd and cups-pdf need root"
        return 0
    fi
    local tool
    for tool in $cups_tools; do
        PATH="$PATH:/usr/sbin:/sbin" command -v "$tool" > /dev/null || { echo "$tool is not installed"; return 0; }
    done
    [ -x /usr/lib/cups/backend/cups-pdf ] || echo "printer-driver-cups-pdf is not installed"
}

harness_cupsd_running() {
    lpstat -r 2> /dev/null | grep -q "is running"
}

start_private_cupsd() {
    local missing
    missing="$(private_cups_missing)"
    [ -z "$missing" ] || skip_or_fail "$missing"
    harness_begin
    export PATH="$PATH:/usr/sbin:/sbin"
    cups_dir="$harness_work/cups"
    mkdir -p "$cups_dir/conf/ppd" "$cups_dir/spool/tmp" "$cups_dir/cache" "$cups_dir/state" "$cups_dir/log"
    chmod 755 "$harness_work" "$cups_dir" "$cups_dir/conf" "$cups_dir/spool"
    chmod 1777 "$cups_dir/spool/tmp"
    cat > "$cups_dir/conf/cups-files.conf" << CONF
SystemGroup root
ServerRoot $cups_dir/conf
RequestRoot $cups_dir/spool
TempDir $cups_dir/spool/tmp
CacheDir $cups_dir/cache
StateDir $cups_dir/state
AccessLog $cups_dir/log/access_log
ErrorLog $cups_dir/log/error_log
PageLog $cups_dir/log/page_log
CONF
    cat > "$cups_dir/conf/cupsd.conf" << CONF
Listen $cups_dir/cups.sock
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
CONF
    start_background cupsd -f -c "$cups_dir/conf/cupsd.conf" -s "$cups_dir/conf/cups-files.conf" \
        > "$cups_dir/cupsd.out" 2>&1
    export CUPS_SERVER="$cups_dir/cups.sock"
    poll_until 10 harness_cupsd_running || fail "cupsd did not start: $(cat "$cups_dir/cupsd.out")"

    # Where cups-pdf writes: its Out setting (default ${HOME}/PDF) for the user who prints.
    out_dir="$(sed -n 's/^[[:space:]]*Out[[:space:]]\+//p' /etc/cups/cups-pdf.conf 2> /dev/null \
        | tail -1)"
    out_dir="${out_dir:-\${HOME\}/PDF}"
    local user home
    user="$(id -un)"
    home="$(getent passwd "$user" | cut -d: -f6)"
    out_dir="${out_dir//\$\{HOME\}/$home}"
    out_dir="${out_dir//\$\{USER\}/$user}"
}

add_pdf_queue() {
    local ppd=(-m lsb/usr/cups-pdf/CUPS-PDF_opt.ppd)
    [ -z "${2:-}" ] || ppd=(-P "$2")
    lpadmin -p "$1" -E -v cups-pdf:/ "${ppd[@]}" -o pdftops-renderer-default=pdftocairo 2> /dev/null
}

pages_of() {
    pdfinfo "$1" 2> /dev/null | sed -n 's/^Pages:[[:space:]]*//p'
}

harness_no_jobs() {
    [ -z "$(lpstat -o ${1:+"$1"} 2> /dev/null)" ]
}

wait_for_jobs() {
    poll_until 60 harness_no_jobs || fail "a job did not leave its queue: $(tail -5 "$cups_dir/log/error_log")"
}

mark_pdfs() {
    touch "$cups_dir/before"
    # A PDF written in the same clock tick as the mark would not be newer than it.
    sleep 0.01
}

new_pdfs() {
    [ -d "$out_dir" ] || return 0 # cups-pdf makes the folder with its first PDF
    find "$out_dir" -name '*.pdf' -newer "$cups_dir/before"
}

# True once QUEUE is empty and a new PDF is there; sets pdf to it.
harness_new_pdf_arrived() { # QUEUE
    harness_no_jobs "$1" || return 1
    pdf="$(new_pdfs | head -n 1)"
    [ -n "$pdf" ]
}

wait_for_new_pdf() {
    pdf=""
    poll_until 120 harness_new_pdf_arrived "$1"
}
