#!/usr/bin/env bash
# Cross-builds the whole program for 64-bit ARM against Debian's arm64 Qt (multiarch: the arm64
# libraries installed beside the host's), makes its Debian package with CPack, and checks it:
#   1. the package's Architecture field reads arm64, and lintian passes it as it does the
#      native package;
#   2. the program from the unpacked package, run under qemu-aarch64 on an X server of its own
#      (Xvfb), shows its window "Compound interest";
#   3. "Load test defaults" then "Calculate Total", clicked, give the worked example's figures,
#      read back from the fields through the clipboard;
#   4. closing the window ends the program with exit code 0.
# Builds into build-cross/arm64-package; a screenshot of the worked example goes there too. The
# last line is "arm-package: N passed, N failed"; the exit status is non-zero when anything
# failed.
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-cross/arm64-package"
"$root/scripts/install-deps.sh" packages.txt packages-cross.txt || exit 1

passed=0
failed=0
pass() { passed=$((passed + 1)); echo "ok      $*"; }
flunk() { failed=$((failed + 1)); echo "FAILED  $*"; }
finish() {
    echo "arm-package: $passed passed, $failed failed"
    ((failed == 0))
    exit
}

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
# The arm64 packages, installed only when apt would remove none of the host's: the multiarch
# copies of a library must be of the same version, which may upgrade the host's, never remove it.
install_arm64_packages() {
    local wanted=() missing=() package
    mapfile -t wanted < <(grep -v -e '^#' -e '^$' "$root/scripts/packages-arm64.txt")
    for package in "${wanted[@]}"; do
        dpkg-query -W -f='${Status}' "$package:arm64" 2> /dev/null \
            | grep -q 'install ok installed' || missing+=("$package:arm64")
    done
    ((${#missing[@]})) || return 0
    echo "Installing: ${missing[*]}"
    if ! dpkg --print-foreign-architectures | grep -qx arm64; then
        $sudo dpkg --add-architecture arm64 || return 1
    fi
    $sudo apt-get -o DPkg::Lock::Timeout=900 update -qq || return 1
    local plan
    plan="$(apt-get -s install "${missing[@]}" 2>&1)" || { echo "$plan" | tail -n 20; return 1; }
    if grep -q '^Remv ' <<< "$plan"; then
        echo "apt would remove packages of the host to install them:"
        grep '^Remv ' <<< "$plan"
        return 1
    fi
    DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=900 install -y -qq \
        --no-remove "${missing[@]}"
}
echo "== arm64 packages"
if ! install_arm64_packages; then
    flunk "the arm64 packages installed beside the host's"
    finish
fi

echo "== build"
start=$SECONDS
mkdir -p "$build"
if ! { cmake -S "$root" -B "$build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$root/scripts/cross/aarch64-linux-gnu.cmake" \
    -DBUILD_TESTING=OFF -DCOMPOUND_BUILD_BENCH=OFF && cmake --build "$build"; } \
    > "$build.log" 2>&1; then
    grep -E '^FAILED:|error:|Error:' "$build.log" | head -n 40
    flunk "the arm64 build"
    finish
fi
warnings="$(grep -c 'warning:' "$build.log")"
if ((warnings)); then
    grep -A3 'warning:' "$build.log" | head -n 40
    flunk "the build printed $warnings warnings"
fi
echo "built in $((SECONDS - start)) s"

echo "== package"
rm -f "$build"/*.deb
# dpkg-shlibdeps, which CPack runs for the Depends field, looks up the arm64 libraries' packages.
if ! (cd "$build" && DEB_HOST_ARCH=arm64 cpack -G DEB > "$build/cpack.log" 2>&1); then
    cat "$build/cpack.log"
    flunk "cpack -G DEB"
    finish
fi
deb="$(echo "$build"/compound-interest_*.deb)"
dpkg-deb --field "$deb"
architecture="$(dpkg-deb --field "$deb" Architecture)"
if [ "$architecture" = arm64 ]; then
    pass "the package's Architecture is arm64"
else
    flunk "the package's Architecture is \"$architecture\", expected arm64"
fi
# Held to Debian policy as the native package is (tests/delivery/package_lintian.sh). Lintian
# warns on standard error when it runs as root; that is no finding.
lintian_status=0
lintian --fail-on error,warning --display-info --pedantic "$deb" > "$build/lintian.log" \
    2> /dev/null || lintian_status=$?
cat "$build/lintian.log"
if ((lintian_status == 0)) && ! grep -Eq '^[EW]: |^I: .*(hardening-|binary-has-unneeded-section)' \
    "$build/lintian.log"; then
    pass "lintian finds no error, warning or missing hardening"
else
    flunk "lintian reports errors, warnings or missing hardening (exit code $lintian_status)"
fi

echo "== the window under qemu-aarch64"
. "$root/tests/harness/harness.sh"
harness_begin
unpacked="$harness_work/package"
dpkg-deb -x "$deb" "$unpacked"
program="$unpacked/usr/bin/compound-interest"
if file -b "$program" | grep -q 'ARM aarch64'; then
    pass "the packaged program is an aarch64 executable"
else
    flunk "the packaged program is $(file -b "$program")"
fi
if ! compile_close_window; then
    flunk "close_window.cpp compiled"
    finish
fi
start_x_server 1024x768

# The expected figures are written with a full stop.
LC_ALL=en_US.UTF-8 QT_QPA_PLATFORM=xcb start_background qemu-aarch64 -L / "$program" \
    > "$harness_work/app.log" 2>&1
app=$started_pid
if ! await_window 120 '^Compound interest$' "$app"; then
    cat "$harness_work/app.log"
    flunk "the window \"Compound interest\" appeared within 2 minutes"
    finish
fi
window=$window_id
pass "the window \"Compound interest\" appeared"

# Client-area points of the controls (their centres, inside the window's 20-pixel margin).
load_test_defaults=(568 390)
calculate_total=(92 220)
declare -A field_centre=([Edit1]="91 70" [Edit6]="92 266" [Edit10]="92 322" [Edit11]="92 378")
# The program takes its input in order: a click is done before the keys pressed after it.
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; }

echo marker > "$harness_work/marker"
clipboard_text() { timeout 10 xclip -selection clipboard -o 2> /dev/null; }
clipboard_left_xclip() {
    local text
    text="$(clipboard_text)" && [ "$text" != marker ]
}
# Copies a field's whole text to the clipboard and prints it, once the program has taken the
# clipboard from xclip holding "marker" (xclip ends when it loses it); "(not copied)" when the
# program never takes it.
field_text() {
    local point
    read -ra point <<< "${field_centre[$1]}"
    start_background xclip -selection clipboard -quiet -i "$harness_work/marker" > /dev/null 2>&1
    local marker_owner=$started_pid
    if ! poll_until 10 clipboard_holds_marker; then
        echo "(xclip did not take the clipboard)"
        return
    fi
    click "${point[@]}"
    xdotool key ctrl+a ctrl+c
    if poll_until 60 clipboard_left_xclip; then
        clipboard_text
    else
        echo "(not copied)"
    fi
    stop_process "$marker_owner"
}
clipboard_holds_marker() { [ "$(clipboard_text)" = marker ]; }

click "${load_test_defaults[@]}"
click "${calculate_total[@]}"
for expected in "Edit6 5851.562" "Edit1 5851.562" "Edit10 851.562" "Edit11 787.500"; do
    read -r field figure <<< "$expected"
    field_text "$field" > "$harness_work/field"
    text="$(cat "$harness_work/field")"
    if [ "$text" = "$figure" ]; then
        pass "$field reads $figure after Load test defaults and Calculate Total"
    else
        flunk "$field reads \"$text\", expected $figure"
    fi
done
# Taken once the figures were read, so that it shows what the reads saw.
mkdir -p "$build/screenshots"
if screenshot "$build/screenshots/worked-example.png" "$window"; then
    echo "   screenshot: $build/screenshots/worked-example.png"
else
    flunk "a screenshot of the worked example was taken"
fi

program_ended() { ! kill -0 "$app" 2> /dev/null; }
"$close_window" "$window" || flunk "the close request was sent"
if ! poll_until 60 program_ended; then
    flunk "the program ended within a minute of its window's closing"
else
    status=0
    wait "$app" || status=$?
    forget_process "$app"
    if [ "$status" -eq 0 ]; then
        pass "closing the window ended the program with exit code 0"
    else
        cat "$harness_work/app.log"
        flunk "the program's exit code is $status"
    fi
fi
finish
