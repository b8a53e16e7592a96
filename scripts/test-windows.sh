#!/usr/bin/env bash
# Tests the Windows build under wine, on an X server of its own (Xvfb):
#   1. the core's tests (GoogleTest), cross-built, each program run under wine64;
#   2. the calculator from the zip, unpacked into a fresh folder: its window appears captioned
#      "Compound interest" and closing it ends the program with exit code 0;
#   3. the calculator with its probe (tests/windows/probed_calculator.cpp) beside the same DLLs: the 46
#      controls where the stored layout puts them, the worked example, a run of input-error
#      dialogs and a failure box, and "Print results" through the native print dialog of a wine
#      prefix whose printer is a cups-pdf queue of a private CUPS server: Cancel prints nothing,
#      Print prints the report, read back with pdftotext;
#   4. the Windows behaviours, from inside the calculator (tests/windows/behaviour_test.sh): the
#      window and its boxes centred, the size limit, the focus rectangle, a double click on a
#      number, a change of regional settings;
#   5. the setup program (tests/windows/installer_test.sh): silent install, Start-menu shortcut,
#      uninstall entry, version resource, --version in a console, the installed program started
#      and closed, silent uninstall.
# Screenshots go to build-windows/screenshots/. Builds first (scripts/build-windows.sh, which
# installs what is missing). The X server, the CUPS server and the waits are the tests' harness
# (tests/harness/). The last line is "windows: N passed, N failed"; the exit status is 0 only when
# no check failed, the checker (check_probe.py) ended cleanly and ran every check it expects.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/build-windows"
build="$out/build"
shots="$out/screenshots"

# The build is brought up to date first (a few seconds when nothing changed), so that what is
# tested is never an older zip than the sources.
"$root/scripts/build-windows.sh"
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")"
zip_file="$out/compound-interest-$version-win64.zip"
[ -f "$zip_file" ] || { echo "test-windows: $zip_file is missing" >&2; exit 1; }

passed=0
failed=0
pass() { passed=$((passed + 1)); echo "ok      $*"; }
flunk() { failed=$((failed + 1)); echo "FAILED  $*"; }

. "$root/tests/harness/harness.sh"
harness_begin
tmp="$harness_work"
# Every process of the private prefix: the programs, their helpers and the server itself.
on_exit '[ -z "${WINEPREFIX:-}" ] || timeout 30 wineserver -k 2> /dev/null'

# A private X server, wine prefix and (as root) CUPS server with a cups-pdf queue.
start_x_server 1024x768

printing=""
no_printing="$(private_cups_missing)"
if [ -z "$no_printing" ]; then
    start_private_cupsd
    add_pdf_queue PDF
    lpadmin -d PDF
    printing=1
elif [ "${CI:-}" = true ]; then
    # CI installs everything printing needs and runs as root: there, not printing is a failure.
    flunk "a private CUPS server for the printing checks: $no_printing"
else
    echo "note: no private CUPS server ($no_printing): printing is not tested"
fi

# No Mono or Gecko installer, and no menu entries or file associations written for the user.
export WINEPREFIX="$tmp/prefix" WINEARCH=win64 WINEDEBUG=-all \
    WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# Wine takes the user's regional settings from the locale: English (United States) here, as the
# expected texts (the decimal point, the date) are written for it.
export LC_ALL=en_US.UTF-8
echo "== wine prefix"
timeout 300 wineboot -i > "$tmp/wineboot.log" 2>&1 || { cat "$tmp/wineboot.log"; exit 1; }
timeout 120 wineserver -w
# Without a window manager on this X server, wine frames its windows itself, with the caption
# bar and borders Windows draws, rather than leaving them bare for a manager that never comes.
timeout 60 wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f > "$tmp/reg.log" 2>&1 \
    || { cat "$tmp/reg.log"; exit 1; }
timeout 120 wineserver -w
# Windows keeps Tahoma, the window's face, in C:\Windows\Fonts. Wine draws with its own copy
# from its data folder, which GDI finds but DirectWrite (Qt's font engine) does not: put it
# where Windows has it. Only the regular face, as on Linux (ui/window/design_font.cpp): wine's bold
# one draws thin, spaced-out strokes, where DirectWrite's emboldened regular face looks like
# Windows' Tahoma Bold. Marlett, whose glyphs are the caption bar's buttons, likewise.
cp /usr/share/wine/fonts/tahoma.ttf /usr/share/wine/fonts/marlett.ttf "$WINEPREFIX/drive_c/windows/Fonts/"

echo "== the core's tests under wine"
# The programs the cross build registers with ctest, each of which must be there and pass: a
# program missing from the build is a failure, not one test fewer.
mapfile -t core_programs < <(ctest --test-dir "$build" -N -L core | sed -n 's/^ *Test *#[0-9]*: //p')
[ "${#core_programs[@]}" -gt 0 ] || flunk "the cross build registers the core's tests with ctest"
core_tests=0
for name in "${core_programs[@]}"; do
    test="$build/tests/core/$name.exe"
    if [ ! -f "$test" ]; then
        flunk "$name: $test is missing"
        continue
    elif timeout 300 wine "$test" > "$tmp/$name.log" 2>&1; then
        pass "$name: $(grep -o '\[  PASSED  \] [0-9]* tests\?' "$tmp/$name.log" | grep -o '[0-9]*') tests"
    else
        flunk "$name"
        grep -E '^\[  FAILED  \]|Failure|Expected|actual' "$tmp/$name.log" | head -n 20
    fi
    ran="$(tr -d '\r' < "$tmp/$name.log" | sed -n 's/^\[==========\] \([0-9]*\) tests\{0,1\} from .* ran.*/\1/p' | tail -n 1)"
    core_tests=$((core_tests + ${ran:-0}))
done
echo "core test programs: ${#core_programs[@]}; test cases run under wine: $core_tests"

mkdir -p "$shots"
# A picture of the screen once it has stopped changing: two in a row alike, 5 s at most (a window
# still painting, or a caret blinking, makes them differ).
shot() { # NAME
    local file="$shots/$1.png"
    screenshot "$tmp/shot.png"
    settled() {
        screenshot "$file"
        local differing
        differing="$(compare -metric AE "$tmp/shot.png" "$file" null: 2>&1)" || [ $? -eq 1 ] # 1: they differ
        mv "$file" "$tmp/shot.png"
        [ "$differing" = 0 ]
    }
    poll_until 5 settled || echo "   note: the screen kept changing; $1 is pictured as it was last"
    mv "$tmp/shot.png" "$file"
}

# Windows as seen by the X server: wine gives each top-level window an X window with its caption.
compile_close_window

unzip -q "$zip_file" -d "$tmp/app"
app="$(ls -d "$tmp"/app/compound-interest-*-win64)"

echo "== the calculator with its probe"
cp -r "$app" "$tmp/probe-app"
cp "$build/tests/windows/probe/compound-interest.exe" "$tmp/probe-app/compound-interest.exe"
# The probe uses Qt Test besides what the zip holds.
cp "$("$root/scripts/windows/build-qt.sh" --print)/bin/Qt6Test.dll" "$tmp/probe-app/"
mkdir -p "$tmp/probe"
export COMPOUND_PROBE_DIR
COMPOUND_PROBE_DIR="$(winepath -w "$tmp/probe")"
if [ -n "$printing" ]; then
    export COMPOUND_PROBE_PRINT=1
    mark_pdfs
fi
(cd "$tmp/probe-app" && exec wine ./compound-interest.exe > "$tmp/probe.log" 2>&1) &
probe_pid=$!
track_process "$probe_pid"
# Takes the screenshots the probe asks for, each answered with NAME.done; true once it has ended.
handled=0
probe_ended() {
    if [ -f "$tmp/probe/probe.jsonl" ]; then
        mapfile -t requests < <(sed -n 's/.*"event":"shot","name":"\([^"]*\)".*/\1/p' "$tmp/probe/probe.jsonl")
        while [ "$handled" -lt "${#requests[@]}" ]; do
            shot "${requests[$handled]}"
            echo "   screenshot: $shots/${requests[$handled]}.png"
            touch "$tmp/probe/${requests[$handled]}.done"
            handled=$((handled + 1))
        done
    fi
    ! kill -0 "$probe_pid" 2> /dev/null
}
probe_status=0
if poll_until 300 probe_ended; then
    wait "$probe_pid" || probe_status=$?
    [ "$probe_status" -eq 0 ] && pass "the probe's run ended with exit code 0" || flunk "the probe's exit code $probe_status"
else
    flunk "the probe ended within 5 minutes"
fi
[ ! -f "$tmp/probe/probe.jsonl" ] || cp "$tmp/probe/probe.jsonl" "$shots/probe.jsonl"
# The checker's own failed checks are counted from its lines; any other end of it (a crash, an
# exit status other than 0 and 1, or 1 with no failed check, as when fewer checks ran than it
# expects) fails the run too, with what it wrote on standard error.
check_status=0
python3 "$root/tests/windows/check_probe.py" "$tmp/probe/probe.jsonl" \
    "$root/tests/support/expected_layout.tsv" ${printing:+--print} > "$tmp/check.log" 2> "$tmp/check.err" \
    || check_status=$?
cat "$tmp/check.log"
checks_passed="$(awk '/^ok / { n++ } END { print n + 0 }' "$tmp/check.log")"
checks_failed="$(awk '/^FAILED / { n++ } END { print n + 0 }' "$tmp/check.log")"
passed=$((passed + checks_passed))
failed=$((failed + checks_failed))
if [ -s "$tmp/check.err" ]; then
    echo "check_probe.py wrote on standard error:"
    cat "$tmp/check.err"
fi
if [ "$check_status" -ne 0 ] && { [ "$check_status" -ne 1 ] || [ "$checks_failed" -eq 0 ]; }; then
    flunk "check_probe.py ended with exit status $check_status"
fi

touch "$tmp/probe/probe.jsonl"
if [ -n "$printing" ]; then
    echo "== the printed report"
    if ! grep -q '"answer":"Print"' "$tmp/probe/probe.jsonl"; then
        flunk "the print dialog was answered with Print"
    elif wait_for_new_pdf PDF; then
        mapfile -t printed < <(new_pdfs)
        [ "${#printed[@]}" -eq 1 ] && pass "one job reached the printer (Cancel printed nothing)" \
            || flunk "expected one new PDF, found ${#printed[@]}"
        today="$(sed -n 's/.*"event":"end".*"today":"\([^"]*\)".*/\1/p' "$tmp/probe/probe.jsonl")"
        sed "s|@DATE@|$today|" "$root/tests/report/worked_example_page.txt" > "$tmp/expected.txt"
        pdftotext -layout "$pdf" - | sed -e 's/[[:space:]]*$//' -e 's/^[[:space:]]*//' -e '/^$/d' > "$tmp/printed.txt"
        cp "$pdf" "$shots/printed-report.pdf"
        pdftoppm -png -r 60 -f 1 -l 1 "$pdf" "$shots/printed-report"
        if diff -u "$tmp/expected.txt" "$tmp/printed.txt"; then
            pass "the printed report reads the worked example's 12 lines of text"
        else
            flunk "the printed text differs"
        fi
    else
        flunk "a PDF arrived from the print queue"
        tail -n 20 "$cups_dir/log/error_log"
    fi
fi

echo "== the calculator from the zip"
# Started as a user starts it, then clicked through the X server (the probe reported where its
# controls lie on the screen): "Load test defaults" and "Calculate Total" must change what
# "Total in Bank" shows. Closing the window ends it with exit code 0.
centre() { # CONTROL: "x y" of the control's centre on the screen, from the probe's report
    python3 -c '
import json, sys
for line in open(sys.argv[1], encoding="utf-8"):
    event = json.loads(line)
    if event.get("event") == "window":
        for control in event["controls"]:
            if control["name"] == sys.argv[2]:
                g = control["global"]
                print(g["x"] + g["w"] // 2, g["y"] + g["h"] // 2, g["x"], g["y"], g["w"], g["h"])
' "$tmp/probe/probe.jsonl" "$1"
}
# True when the crop GEOMETRY of the screen is white, as an empty field is painted.
crop_is_white() { # GEOMETRY
    local mean
    mean="$(import -window root -crop "$1" png:- | convert png:- -colorspace Gray -format '%[fx:mean]' info:)"
    awk -v mean="$mean" 'BEGIN { exit !(mean > 0.9) }'
}
# The number of pixels in which the crop GEOMETRY of the screen differs from the picture FILE,
# in $changed; true when that is more than none.
crop_changed() { # FILE GEOMETRY
    screenshot "$tmp/now.png"
    convert "$1" -crop "$2" +repage "$tmp/before.png"
    convert "$tmp/now.png" -crop "$2" +repage "$tmp/after.png"
    changed="$(compare -metric AE "$tmp/before.png" "$tmp/after.png" null: 2>&1)" || [ $? -eq 1 ] # 1: they differ
    [[ "$changed" =~ ^[0-9]+$ ]] && [ "$changed" -gt 0 ]
}
(cd "$app" && exec wine ./compound-interest.exe > "$tmp/app.log" 2>&1) &
app_pid=$!
track_process "$app_pid"
if await_window 60 '^Compound interest$'; then
    window="$window_id"
    pass "the window \"Compound interest\" appears"
    read -r _ _ fx fy fw fh <<< "$(centre Edit6)"
    read -r _ _ ex ey ew eh <<< "$(centre Edit2)"
    read -r b5x b5y _ <<< "$(centre Button5)"
    read -r b1x b1y _ <<< "$(centre Button1)"
    if [ -n "${fx:-}" ] && [ -n "${ex:-}" ] && [ -n "${b5x:-}" ] && [ -n "${b1x:-}" ]; then
        # The picture before the clicks, once the empty field Total in Bank is painted (white):
        # a picture of a window not yet painted would make any later one look changed.
        painted=""
        poll_until 20 crop_is_white "${fw}x${fh}+${fx}+${fy}" && painted=1
        shot calculator
        xdotool mousemove "$b5x" "$b5y" click 1
        # "Load test defaults" has filled in Edit2 before "Calculate Total" is clicked.
        poll_until 10 crop_changed "$shots/calculator.png" "${ew}x${eh}+${ex}+${ey}" \
            || echo "note: Edit2 did not change within 10 s of the click on Load test defaults"
        xdotool mousemove "$b1x" "$b1y" click 1
        if [ -z "$painted" ]; then
            flunk "clicks on Load test defaults and Calculate Total: Total in Bank was never painted empty before them"
        elif poll_until 10 crop_changed "$shots/calculator.png" "${fw}x${fh}+${fx}+${fy}"; then
            pass "clicks on Load test defaults and Calculate Total fill Total in Bank ($changed pixels changed)"
        else
            flunk "clicks on Load test defaults and Calculate Total changed nothing in Total in Bank ($changed)"
        fi
        shot calculator-example
    else
        flunk "the probe reported where Button5, Button1, Edit2 and Edit6 lie"
    fi
    "$close_window" "$window"
    status=0
    if poll_until 30 eval '! kill -0 "$app_pid" 2> /dev/null'; then
        wait "$app_pid" || status=$?
        if [ "$status" -eq 0 ]; then pass "closing the window ends the program with exit code 0"
        else flunk "closing the window: exit code $status"; fi
    else
        flunk "closing the window ended the program"
    fi
else
    flunk "the window \"Compound interest\" appears"
    cat "$tmp/app.log"
fi

# A checking script's "ok" and "FAILED" lines, counted; an exit status other than 0 with no failed
# line (a crash, a check that never ran) fails too, as does 0 with failed lines.
run_checks() { # TITLE COMMAND...
    local title="$1" status=0 ok bad
    shift
    "$@" > "$tmp/checks.log" 2>&1 || status=$?
    cat "$tmp/checks.log"
    ok="$(awk '/^ok / { n++ } END { print n + 0 }' "$tmp/checks.log")"
    bad="$(awk '/^FAILED / { n++ } END { print n + 0 }' "$tmp/checks.log")"
    passed=$((passed + ok))
    failed=$((failed + bad))
    if { [ "$status" -ne 0 ] && [ "$bad" -eq 0 ]; } || { [ "$status" -eq 0 ] && [ "$bad" -gt 0 ]; }; then
        flunk "$title ended with exit status $status after $bad failed checks"
    fi
}

echo "== the Windows behaviours"
run_checks tests/windows/behaviour_test.sh "$root/tests/windows/behaviour_test.sh" "$app" \
    "$build/tests/windows/behaviour/compound-interest.exe" \
    "$("$root/scripts/windows/build-qt.sh" --print)/bin/Qt6Test.dll"

echo "== the setup program"
run_checks tests/windows/installer_test.sh "$root/tests/windows/installer_test.sh" \
    "$out/compound-interest-$version-win64-setup.exe" "$version" \
    "$build/tests/windows/version_info.exe" "$close_window"

echo "windows: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
