#!/usr/bin/env bash
# "Print results" as a person uses it: the real program on a private X server (Xvfb -displayfd,
# bare and under openbox), its print dialog driven with xdotool's pointer and keyboard, printing
# into a CUPS server of its own (tests/harness/cups.sh) with cups-pdf queues whose PDFs are read
# back.
# print_dialog_probe runs the program and only reports what the windows show.
#
#   print_dialog_xvfb.sh PROBE
#
# 1. The dialog's controls: no page range, current page, selection or page set can be chosen;
#    the copies and collation chosen reach the job.
# 2. Queues that come and go: each dialog lists the queues that exist when it opens; a job goes
#    only to the queue chosen in it; a vanished queue ends in a failure box, nothing printed.
# 3. The page's origin: the top-left corner of the printable area (the PPD's imageable area) of
#    the queue chosen in the dialog, with no margin of the program's own; what is set in the
#    dialog's Properties (orientation, margins) holds.
# Needs root for cupsd and cups-pdf, and Xvfb, xdotool and openbox: skipped without them, failed
# for want of them under CI=true (skip_or_fail).
set -euo pipefail
probe="$1"
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/../harness/harness.sh"
. "$here/printed_page.sh"
for tool in Xvfb xdotool openbox xprop; do
    command -v "$tool" > /dev/null || skip_or_fail "$tool is not installed"
done

start_private_cupsd
work="$harness_work"

# --- the X server, the window manager and the program ------------------------------------------
start_x() { # [openbox]
    start_x_server 1024x768
    [ "${1:-}" != openbox ] || start_openbox
}
stop_x() { stop_x_server; }

start_probe() {
    coproc PROBE { QT_QPA_PLATFORM=xcb exec "$probe" 2>> "$work/probe.err"; }
    track_process "$PROBE_PID"
    expect_window TForm1
}
stop_probe() { stop_process "${PROBE_PID:-}"; }

# Asks the probe; its answer is left in $answer.
ask() {
    answer=""
    echo "$*" >&"${PROBE[1]}"
    local line
    while IFS= read -r -t 40 line <&"${PROBE[0]}"; do
        [ "$line" = end ] && return 0
        answer+="$line"$'\n'
    done
    fail "the probe did not answer \"$*\": $(tail -5 "$work/probe.err")"
}
# Waits for the window of class $1 to be the active one; its report is left in $answer.
expect_window() {
    ask wait "$1"
    [ "${answer%%$'\n'*}" = ok ] || fail "expected the window $1, found: $answer"
}
# Clicks the control named $1 (object name or text) in the active window with the pointer.
click() {
    ask where "$1"
    local x y
    read -r _ x y <<< "$answer"
    [ -n "$y" ] || fail "no control \"$1\" to click: $answer"
    xdotool mousemove --sync "$x" "$y" click 1
}
# Replaces the text of the control named $1 with $2, as typed on the keyboard.
type_into() {
    click "$1"
    xdotool key --delay 30 ctrl+a
    xdotool type --delay 30 "$2"
}
control_line() { # name: the report's line for the control with that object name, if any
    awk -v name="$1" '$1 == "control" && $3 == name' <<< "$answer"
}

# --- the queues ------------------------------------------------------------------------------
# The jobs a queue has completed, oldest first.
jobs_of() {
    lpstat -W completed -o "$1" 2> /dev/null | awk '{ print $1 }' | sort -t- -k2 -n
}
# The one PDF printed since mark_pdfs, in $printed_pdf.
expect_one_pdf() {
    wait_for_jobs
    mapfile -t printed < <(new_pdfs)
    [ "${#printed[@]}" -eq 1 ] || fail "$1: expected one new PDF, found ${#printed[@]}"
    printed_pdf="${printed[0]}"
}
expect_no_pdf() {
    wait_for_jobs
    [ -z "$(new_pdfs)" ] || fail "$1: something was printed: $(new_pdfs)"
}
# The value of an IPP attribute a job was submitted with, read from its control file in the spool:
# an integer in decimal, a boolean as true or false, anything else as its text; empty when the
# job has no such attribute.
job_attribute() { # JOB-ID NAME
    local file
    file="$(printf '%s/spool/c%05d' "$cups_dir" "${1##*-}")"
    [ -f "$file" ] || fail "no control file for the job $1"
    LC_ALL=C od -An -v -tx1 "$file" | tr -s ' \n' '  ' | awk -v name="$2" '
        function byte(hex) { return (index("0123456789abcdef", substr(hex, 1, 1)) - 1) * 16 \
            + index("0123456789abcdef", substr(hex, 2, 1)) - 1 }
        {
            n = split($0, b, " ")
            for (i = 1; i + 2 + length(name) <= n; ++i) {
                if (byte(b[i]) * 256 + byte(b[i + 1]) != length(name))
                    continue
                text = ""
                for (j = 0; j < length(name); ++j)
                    text = text sprintf("%c", byte(b[i + 2 + j]))
                if (text != name)
                    continue
                tag = byte(b[i - 1]); at = i + 2 + length(name)
                size = byte(b[at]) * 256 + byte(b[at + 1]); at += 2
                value = ""
                for (j = 0; j < size; ++j) {
                    if (tag == 33 || tag == 35) value = value * 256 + byte(b[at + j])
                    else if (tag == 34) value = byte(b[at + j]) ? "true" : "false"
                    else value = value sprintf("%c", byte(b[at + j]))
                }
                print value
                exit
            }
        }'
}

press_print_results() {
    expect_window TForm1
    click Button6
}

# --- 1. the dialog's controls ------------------------------------------------------------------
add_pdf_queue PDF
add_pdf_queue Other
lpadmin -d PDF

# The controls of the page range group, the page set and the page order, which cannot work.
range_controls="printRange from to pagesRadioButton pagesLineEdit printCurrentPage printSelection
    pageSetCombo reverse"
# The controls a person may use, each tested below: the list of queues, Properties, the copies and
# their collation, one-sided printing (this PPD has no other), the tabs and the dialog's buttons.
usable_controls="printers properties copies collate noDuplex qt_tabwidget_tabbar -"

check_controls() { # where: the dialog's report is in $answer
    local name line wrong=""
    for name in $range_controls; do
        line="$(control_line "$name")"
        grep -q " enabled " <<< "$line" && wrong+="  ${line#control }"$'\n'
    done
    while read -r _ class name state rest; do
        [ "$state" = enabled ] || continue
        grep -qw -- "$name" <<< "$usable_controls $range_controls" \
            || wrong+="  $class $name $state $rest"$'\n'
    done < <(grep '^control ' <<< "$answer")
    [ -z "$wrong" ] || fail "$1: controls that should not be usable:"$'\n'"$wrong"
    grep -q "^control QRadioButton printAll [a-z]* checked" <<< "$answer" \
        || fail "$1: \"Print all\" is not the range shown"
}

for wm in bare openbox; do
    echo "-- the dialog's controls, $wm"
    start_x "$wm"
    start_probe
    click Button5 # Load test defaults
    click Button1 # Calculate Total
    mark_pdfs
    press_print_results
    expect_window QPrintDialog
    click "Options >>"
    ask report
    check_controls "$wm"
    grep -qx "queue: PDF" <<< "$answer" || fail "the dialog does not open on PDF: $answer"

    # Two copies reach the job, uncollated as the dialog opens (the printer's default) or
    # collated when ticked; the report is written once.
    type_into copies 2
    [ "$wm" = bare ] || click collate
    ask report
    collated="$(control_line collate | awk '{ print $5 }')"
    [ "$collated" = "$([ "$wm" = openbox ] && echo checked || echo -)" ] \
        || fail "$wm: collate is \"$collated\""
    click Print
    expect_window TForm1
    expect_one_pdf "two copies"
    job="$(jobs_of PDF | tail -1)"
    [ "$(job_attribute "$job" copies)" = 2 ] \
        || fail "$wm: the job has $(job_attribute "$job" copies) copies, not 2"
    if [ "$collated" = checked ]; then
        [ "$(job_attribute "$job" Collate)" = true ] || fail "$wm: the copies are not collated"
        # cups-pdf writes collated copies into the one PDF.
        [ "$(pages_of "$printed_pdf")" = 2 ] \
            || fail "$wm: two collated copies gave $(pages_of "$printed_pdf") pages"
    else
        [ "$(job_attribute "$job" Collate)" != true ] || fail "$wm: the copies are collated"
    fi
    rm -f "$printed_pdf"
    stop_probe
    stop_x
done
echo "the dialog's controls: ok"

# --- 2. queues that come and go ----------------------------------------------------------------
echo "-- queues that come and go"
start_x openbox
start_probe
click Button5 # Load test defaults
click Button1 # Calculate Total

# Each dialog lists the queues that exist when it opens.
expect_queues() { # "A,B" CURRENT
    grep -qx "queues: $1" <<< "$answer" && grep -qx "queue: $2" <<< "$answer" \
        || fail "expected the queues $1 with $2 chosen: $answer"
}
# Answers the failure box, which must show TEXT with the box's full stop.
expect_failure_box() { # TEXT
    expect_window QMessageBox
    grep -qxF "text: $1." <<< "$answer" || fail "expected the failure \"$1.\": $answer"
    click OK
    expect_window TForm1
}

# The report printed on Other, chosen in the dialog.
mark_pdfs
press_print_results
expect_window QPrintDialog
expect_queues "Other,PDF" PDF
click printers # opens the list; Other is its first line
xdotool key --delay 100 Home Return
ask report
grep -qx "queue: Other" <<< "$answer" || fail "Other could not be chosen: $answer"
click Print
expect_window TForm1
expect_one_pdf "printed on Other"
[ "$(jobs_of Other | wc -l)" = 1 ] || fail "the report did not go to Other"
rm -f "$printed_pdf"

# Other is deleted between two prints: there is no system default either, so the next press fails
# before any dialog, as it does when no printer was ever chosen.
lpadmin -x Other
lpadmin -d PDF
lpadmin -x PDF
mark_pdfs
press_print_results
expect_failure_box "There is no default printer currently selected"
expect_no_pdf "no queue left"

# A new default: the next dialog opens on it, the only queue there is.
add_pdf_queue First
lpadmin -d First
press_print_results
expect_window QPrintDialog
expect_queues First First

# First vanishes while the dialog is open and Second becomes the default: OK fails on First, and
# nothing goes to Second, which the dialog never listed.
lpadmin -x First
add_pdf_queue Second
lpadmin -d Second
mark_pdfs
click Print
expect_failure_box "Operation not supported on selected printer"
expect_no_pdf "the chosen queue vanished"
[ -z "$(jobs_of Second)" ] || fail "a job went to Second, which the dialog did not list"

# The next dialog lists Second, the queue that exists now, and prints there once.
mark_pdfs
press_print_results
expect_window QPrintDialog
expect_queues Second Second
click Print
expect_window TForm1
expect_one_pdf "printed on Second"
[ "$(jobs_of Second | wc -l)" = 1 ] || fail "expected one job on Second"
rm -f "$printed_pdf"
stop_probe
stop_x
echo "queues that come and go: ok"

# --- 3. the page's origin and the page set-up --------------------------------------------------
echo "-- the page's origin"
write_margins_ppd "$work/margins.ppd"
add_pdf_queue Margins "$work/margins.ppd"
add_pdf_queue PDF
lpadmin -d PDF
start_x openbox
start_probe
click Button5 # Load test defaults
click Button1 # Calculate Total

# Picks QUEUE in the open print dialog's list of queues, with the pointer and the keyboard.
pick_queue() { # QUEUE
    ask report
    local queues index
    queues="$(sed -n 's/^queues: //p' <<< "$answer")"
    index="$(tr , '\n' <<< "$queues" | grep -nx "$1" | cut -d: -f1)"
    [ -n "$index" ] || fail "the dialog does not list $1: $queues"
    click printers
    xdotool key Home
    for _ in $(seq 2 "$index"); do xdotool key Down; done
    xdotool key Return
    ask report
    grep -qx "queue: $1" <<< "$answer" || fail "$1 could not be chosen: $answer"
}
# Checks where the report printed on the last press starts, in $printed_pdf.
expect_printed_origin() { # LEFT TOP WHAT [landscape]
    expect_one_pdf "$3"
    ask printer
    expect_origin "$printed_pdf" "$1" "$2" "$(sed -n 's/^ascent: //p' <<< "$answer")" "$3" "${4:-}"
}

# Each queue's printable area, when it is chosen in the dialog: Margins's corner, then back on
# PDF the page's corner again.
for queue in Margins PDF; do
    mark_pdfs
    press_print_results
    expect_window QPrintDialog
    pick_queue "$queue"
    click Print
    expect_window TForm1
    if [ "$queue" = Margins ]; then
        expect_printed_origin 4 54 "chosen in the dialog: Margins"
    else
        expect_printed_origin 0 0 "chosen in the dialog: PDF, after Margins"
    fi
    rm -f "$printed_pdf"
done

# The page set-up in Properties shows the printable area as the margins; what is set there holds:
# landscape with a left margin of 20 mm.
mark_pdfs
press_print_results
expect_window QPrintDialog
click properties
expect_window QPrintPropertiesDialog
for margin in topMargin leftMargin rightMargin bottomMargin; do
    grep -qE "^control [^ ]+ $margin enabled - 0([.,]00)? ?mm$" <<< "$answer" \
        || fail "Properties does not show the printable area's edge as $margin: $answer"
done
click landscape

type_into leftMargin 20
xdotool key Tab
click OK
expect_window QPrintDialog
click Print
expect_window TForm1
# cups-pdf prints a landscape page turned on portrait A4 paper.
expect_printed_origin 56.69 0 "landscape, 20 mm on the left" landscape
rm -f "$printed_pdf"
stop_probe
stop_x
echo "the page's origin: ok"
echo "all print dialog cases passed"
