#!/usr/bin/env bash
# Printing in a fresh wine prefix that lacks Tahoma in C:\Windows\Fonts (where Windows always
# has it): the calculator's window then falls back to another face. This prints, on a cups-pdf
# queue of a private CUPS server, one line through Qt alone (tests/windows/print_face.cpp) in
# each face named, then in the font the report takes for it (printableFont), and says for each
# whether the printing process ended normally.
# Not part of the test run: it is the evidence for the README's note on printing under wine.
# Usage: print_without_tahoma.sh PRINT-FACE-EXE APP-FOLDER FACE... (as root, for cupsd).
set -euo pipefail
print_face="$1" app="$2"
shift 2
. "$(dirname "$0")/../harness/harness.sh"
harness_begin
start_x_server 1024x768
start_private_cupsd
add_pdf_queue PDF
lpadmin -d PDF
export WINEPREFIX="$harness_work/prefix" WINEARCH=win64 WINEDEBUG=-all \
    WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
on_exit 'timeout 30 wineserver -k 2> /dev/null'
timeout 300 wineboot -i > /dev/null 2>&1
timeout 120 wineserver -w
# A crash is reported by winedbg's backtrace on standard error, and ends the program, rather than
# waiting in wine's crash dialog.
timeout 60 wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Auto /d 1 /f > /dev/null 2>&1
cp "$print_face" "$app/"
for face in "$@"; do
    for mode in "" --printable; do
        mark_pdfs
        status=0
        (cd "$app" && WINEDEBUG=err+all,+loaddll timeout 60 wine ./print_face.exe ${mode:+"$mode"} "$face") \
            > "$harness_work/out.log" 2>&1 || status=$?
        arrived=no
        wait_for_new_pdf PDF > /dev/null 2>&1 && arrived=yes
        echo "face \"$face\"${mode:+ ($mode)}: exit status $status, PDF arrived: $arrived"
        grep -E 'face asked|^printed|page fault|wineps' "$harness_work/out.log" | head -n 6 | sed 's/^/    /'
    done
done
rm -f "$app/print_face.exe"
