#!/usr/bin/env bash
# Tests the Windows build under wine, on an X server of its own (Xvfb):
#   1. the core's tests (GoogleTest), cross-built, each program run under wine64;
#   2. the calculator from the zip, unpacked into a fresh folder: its window appears captioned
#      "Compound interest" and closing it ends the program with exit code 0;
#   3. the calculator with its probe (tests/windows/window_probe.cpp) beside the same DLLs: the 46
#      controls where the stored layout puts them, the worked example, a run of input-error
#      dialogs and a failure box, and "Print results" through the native print dialog of a wine
#      prefix whose printer is a cups-pdf queue of a private CUPS server: Cancel prints nothing,
#      Print prints the report, read back with pdftotext.
# Screenshots go to build-windows/screenshots/. Builds first (scripts/build-windows.sh, which
# installs what is missing). The last line is "windows: N passed, N failed".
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

tmp="$(mktemp -d /tmp/compound-windows.XXXXXX)"
pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do
        kill "$pid" 2> /dev/null || true
        wait "$pid" 2> /dev/null || true
    done
    # Every process of the private prefix: the programs, their helpers and the server itself.
    [ -z "${WINEPREFIX:-}" ] || timeout 30 wineserver -k 2> /dev/null || true
    if declare -F stop_private_cupsd > /dev/null; then stop_private_cupsd; fi
    rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# A private X server, wine prefix and (as root) CUPS server with a cups-pdf queue, all in $tmp.
Xvfb -displayfd 3 -screen 0 1024x768x24 -dpi 96 -nolisten tcp 3> "$tmp/display" 2> "$tmp/xvfb.log" &
pids+=($!)
for _ in $(seq 100); do [ -s "$tmp/display" ] && break; sleep 0.1; done
[ -s "$tmp/display" ] || { cat "$tmp/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$tmp/display")"
unset QT_QPA_PLATFORM

printing=""
if [ "$(id -u)" -eq 0 ]; then
    # private_cupsd.sh keeps its own folder in $work and exits 77 when something is missing.
    if (. "$root/tests/report/private_cupsd.sh" && rm -rf "$work"); then
        . "$root/tests/report/private_cupsd.sh"
        start_private_cupsd
        add_queue PDF
        lpadmin -d PDF
        printing=1
    fi
fi
if [ -z "$printing" ]; then
    # CI installs everything printing needs and runs as root: there, not printing is a failure.
    if [ "${CI:-}" = true ]; then
        flunk "a private CUPS server for the printing checks (needs root, cups and cups-pdf)"
    else
        echo "note: no private CUPS server (needs root, cups and cups-pdf): printing is not tested"
    fi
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
core_tests=0
for test in "$build"/tests/core/*_test.exe; do
    name="$(basename "$test" .exe)"
    if timeout 300 wine "$test" > "$tmp/$name.log" 2>&1; then
        pass "$name: $(grep -o '\[  PASSED  \] [0-9]* tests\?' "$tmp/$name.log" | grep -o '[0-9]*') tests"
    else
        flunk "$name"
        grep -E '^\[  FAILED  \]|Failure|Expected|actual' "$tmp/$name.log" | head -n 20
    fi
    ran="$(tr -d '\r' < "$tmp/$name.log" | sed -n 's/^\[==========\] \([0-9]*\) tests\{0,1\} from .* ran.*/\1/p' | tail -n 1)"
    core_tests=$((core_tests + ${ran:-0}))
done
echo "core test cases run under wine: $core_tests"

mkdir -p "$shots"
shot() { import -window root "$shots/$1.png"; }

# Windows as seen by the X server: wine gives each top-level window an X window with its caption.
g++ -O1 -o "$tmp/close_window" "$root/tests/delivery/close_window.cpp" -lX11
find_window() { # NAME TENTHS: prints the id of a visible X window named NAME
    for _ in $(seq "$2"); do
        local id
        id="$(xdotool search --onlyvisible --name "^$1\$" 2> /dev/null | head -n 1 || true)"
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}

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
pids+=($probe_pid)
handled=0
for _ in $(seq 3000); do
    if [ -f "$tmp/probe/probe.jsonl" ]; then
        mapfile -t requests < <(sed -n 's/.*"event":"shot","name":"\([^"]*\)".*/\1/p' "$tmp/probe/probe.jsonl")
        while [ "$handled" -lt "${#requests[@]}" ]; do
            sleep 0.5
            shot "${requests[$handled]}"
            echo "   screenshot: $shots/${requests[$handled]}.png"
            touch "$tmp/probe/${requests[$handled]}.done"
            handled=$((handled + 1))
        done
    fi
    kill -0 "$probe_pid" 2> /dev/null || break
    sleep 0.1
done
probe_status=0
if kill -0 "$probe_pid" 2> /dev/null; then
    flunk "the probe ended within 5 minutes"
else
    wait "$probe_pid" || probe_status=$?
fi
cp "$tmp/probe/probe.jsonl" "$shots/probe.jsonl" 2> /dev/null || true
[ "$probe_status" -eq 0 ] && pass "the probe's run ended with exit code 0" || flunk "the probe's exit code $probe_status"
if python3 "$root/tests/windows/check_probe.py" "$tmp/probe/probe.jsonl" \
        "$root/tests/windows/expected_layout.tsv" ${printing:+--print} > "$tmp/check.log"; then
    :
fi
cat "$tmp/check.log"
passed=$((passed + $(grep -c '^ok ' "$tmp/check.log" || true)))
failed=$((failed + $(grep -c '^FAILED ' "$tmp/check.log" || true)))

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
        tail -n 20 "$work/log/error_log" || true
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
(cd "$app" && exec wine ./compound-interest.exe > "$tmp/app.log" 2>&1) &
app_pid=$!
pids+=($app_pid)
if window="$(find_window "Compound interest" 600)"; then
    pass "the window \"Compound interest\" appears"
    sleep 2
    shot calculator
    read -r _ _ fx fy fw fh <<< "$(centre Edit6 || true)"
    read -r b5x b5y _ <<< "$(centre Button5 || true)"
    read -r b1x b1y _ <<< "$(centre Button1 || true)"
    if [ -n "${fx:-}" ] && [ -n "${b5x:-}" ] && [ -n "${b1x:-}" ]; then
        xdotool mousemove "$b5x" "$b5y" click 1
        sleep 1
        xdotool mousemove "$b1x" "$b1y" click 1
        sleep 2
        shot calculator-example
        crop="${fw}x${fh}+${fx}+${fy}"
        convert "$shots/calculator.png" -crop "$crop" +repage "$tmp/before.png"
        convert "$shots/calculator-example.png" -crop "$crop" +repage "$tmp/after.png"
        changed="$(compare -metric AE "$tmp/before.png" "$tmp/after.png" null: 2>&1 || true)"
        if [[ "$changed" =~ ^[0-9]+$ ]] && [ "$changed" -gt 0 ]; then
            pass "clicks on Load test defaults and Calculate Total fill Total in Bank ($changed pixels changed)"
        else
            flunk "clicks on Load test defaults and Calculate Total changed nothing in Total in Bank ($changed)"
        fi
    else
        flunk "the probe reported where Button5, Button1 and Edit6 lie"
    fi
    "$tmp/close_window" "$window"
    status=0
    for _ in $(seq 300); do kill -0 "$app_pid" 2> /dev/null || break; sleep 0.1; done
    if kill -0 "$app_pid" 2> /dev/null; then
        flunk "closing the window ended the program"
    else
        wait "$app_pid" || status=$?
        if [ "$status" -eq 0 ]; then pass "closing the window ends the program with exit code 0"
        else flunk "closing the window: exit code $status"; fi
    fi
else
    flunk "the window \"Compound interest\" appears"
    cat "$tmp/app.log"
fi

echo "windows: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
