#!/usr/bin/env bash
# The built program's command line with no window system at all (DISPLAY, WAYLAND_DISPLAY and
# QT_QPA_PLATFORM unset): --help and --version answer on standard output with exit code 0; a
# start that finds no display, or cannot reach the one named, ends with exit code 1 and one line
# on standard error instead of Qt's abort.
# Usage: command_line_test.sh PROGRAM VERSION
set -uo pipefail
program=$1
version=$2
. "$(dirname "$0")/../../harness/harness.sh"
harness_begin
work="$harness_work"
failures=0

# A display number nothing listens on: no X server uses a socket this far up.
unreachable=:64999
[ ! -e /tmp/.X11-unix/X64999 ] || { echo "an X server listens on $unreachable"; exit 1; }

help_text="Usage: compound-interest [--help | --version | QT-OPTION...]
Opens the compound-interest calculator: a window that solves A = P(1 + r/n)^(nt) for the
total, the principal, the rate or the years from the other four quantities, and prints a
report of the figures.

  --help       show this help and exit
  --version    show the program's name and version and exit

Every other argument is left to Qt, which takes its standard options, among them
-platform NAME, -display DISPLAY, -style STYLE and -reverse (see QGuiApplication and
QApplication in the Qt documentation). The window itself reads no command line."

version_line="compound-interest $version"
cannot_open="compound-interest: cannot open display:"
no_plugin="compound-interest: cannot start the window system: the Qt platform plugin \"nonesuch\""
no_plugin+=" could not be initialized"

# name | environment (VAR=VALUE, space-separated) | arguments | exit code | standard output |
# standard error; HELP stands for the help text
cases=(
    "version||--version|0|$version_line|"
    "help||--help|0|HELP|"
    "version after Qt options||-platform xcb -style Fusion --version|0|$version_line|"
    "the first of the two wins||--help --version|0|HELP|"
    "version with a display that cannot be reached|DISPLAY=$unreachable|--version|0|$version_line|"
    "no display|||1||$cannot_open DISPLAY is not set"
    "no display, other arguments||-style Fusion --versions|1||$cannot_open DISPLAY is not set"
    "display that cannot be reached|DISPLAY=$unreachable||1||$cannot_open $unreachable"
    "-display that cannot be reached||-display $unreachable|1||$cannot_open $unreachable"
    "-platform with no plugin of that name||-platform nonesuch|1||$no_plugin"
    "QT_QPA_PLATFORM with no plugin of that name|QT_QPA_PLATFORM=nonesuch||1||$no_plugin"
)

check()
{
    local name=$1 environment=$2 arguments=$3 expected_status=$4 expected_out=$5 expected_err=$6
    local -a env_args=() argv=()
    [ -n "$environment" ] && read -ra env_args <<<"$environment"
    [ -n "$arguments" ] && read -ra argv <<<"$arguments"
    timeout 30 env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE \
        "${env_args[@]}" "$program" "${argv[@]}" >"$work/out" 2>"$work/err"
    local status=$?
    local out err
    out=$(cat "$work/out")
    err=$(cat "$work/err")
    if [ "$status" != "$expected_status" ] || [ "$out" != "$expected_out" ] ||
        [ "$err" != "$expected_err" ] || [ "$(wc -l <"$work/err")" -gt 1 ]; then
        echo "FAIL $name: exit code $status (expected $expected_status)"
        echo "--- standard output:"; cat "$work/out"
        echo "--- standard error:"; cat "$work/err"
        failures=$((failures + 1))
    else
        echo "ok   $name"
    fi
}

for row in "${cases[@]}"; do
    IFS='|' read -r name environment arguments status out err <<<"$row"
    [ "$out" = HELP ] && out=$help_text
    check "$name" "$environment" "$arguments" "$status" "$out" "$err"
done

# A text that cannot be written is a failure, not a success.
for option in --help --version; do
    env -u DISPLAY -u WAYLAND_DISPLAY "$program" "$option" >/dev/full 2>"$work/err"
    status=$?
    if [ "$status" -ne 1 ] ||
        ! grep -q '^compound-interest: cannot write to standard output: ' "$work/err"; then
        echo "FAIL $option into a full disc: exit code $status"; cat "$work/err"
        failures=$((failures + 1))
    else
        echo "ok   $option into a full disc"
    fi
done

[ "$failures" -eq 0 ]
