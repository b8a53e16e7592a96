#!/usr/bin/env bash
# The Windows setup program under wine, as a user or an administrator's script runs it:
#   - a silent install (/S) into the 64-bit Program Files;
#   - the Start-menu shortcut to the program, and the uninstall entry in the 64-bit registry
#     view with the values Windows' list of programs shows;
#   - the installed program's version resource, read back through GetFileVersionInfo;
#   - "--version" from a command prompt's console;
#   - the installed program started, its window closed, exit code 0;
#   - the silent uninstall (the entry's QuietUninstallString), which leaves no file, shortcut or
#     registry key behind.
# Usage: installer_test.sh SETUP-EXE VERSION VERSION-INFO-EXE CLOSE-WINDOW-TOOL, with DISPLAY and
# a WINEPREFIX of its own set up (scripts/test-windows.sh). Prints one "ok" or "FAILED" line a
# check; exits 1 if any failed.
set -euo pipefail
setup="$1" version="$2" version_info="$3" close_window="$4"
failed=0
pass() { echo "ok      installer: $*"; }
flunk() { failed=1; echo "FAILED  installer: $*"; }

drive_c="$WINEPREFIX/drive_c"
folder="$drive_c/Program Files/Compound interest"
program='C:\Program Files\Compound interest\compound-interest.exe'
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Compound interest'
menu="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs"
# What the prefix holds before: the uninstaller must bring it back to that.
before="$(mktemp)"
trap 'rm -f "$before"' EXIT
find "$drive_c/Program Files" "$menu" | sort > "$before"

if timeout 120 wine "$setup" /S && timeout 120 wineserver -w && [ -f "$folder/compound-interest.exe" ]; then
    pass "silent install into $(cd "$drive_c" && echo "C:/Program Files/Compound interest")"
else
    flunk "silent install: no $folder/compound-interest.exe"
fi
[ ! -e "$drive_c/Program Files (x86)/Compound interest" ] \
    && pass "nothing in Program Files (x86)" || flunk "installed into Program Files (x86)"

shortcut="$(find "$menu" -name 'Compound interest.lnk' | head -n 1)"
if [ -n "$shortcut" ] && strings -el "$shortcut" | grep -qi 'compound-interest.exe'; then
    pass "Start-menu shortcut ${shortcut#"$menu/"} to compound-interest.exe (its icon is the program's)"
else
    flunk "Start-menu shortcut \"Compound interest.lnk\" to compound-interest.exe"
fi

entry="$(timeout 60 wine reg query "$key" /reg:64 2> /dev/null | tr -d '\r' || true)"
value() { sed -n "s/^ *$1 *REG_[A-Z_]* *//p" <<< "$entry"; }
for name in DisplayName DisplayVersion Publisher DisplayIcon UninstallString \
        QuietUninstallString InstallLocation EstimatedSize; do
    [ -n "$(value "$name")" ] && pass "uninstall entry (64-bit view): $name = $(value "$name")" \
        || flunk "uninstall entry (64-bit view): $name"
done
[ "$(value DisplayVersion)" = "$version" ] || flunk "DisplayVersion is $version"
[ "$(value DisplayName)" = "Compound interest" ] || flunk "DisplayName is \"Compound interest\""
timeout 60 wine reg query "$key" /reg:32 > /dev/null 2>&1 \
    && flunk "an uninstall entry in the 32-bit view (WOW6432Node)" || pass "no entry in the 32-bit view"

resource="$(timeout 60 wine "$version_info" "$program" 2>&1 | tr -d '\r' || true)"
expected="FILEVERSION=$version.0
CompanyName=Compound interest developers
FileDescription=Compound interest calculator
FileVersion=$version
InternalName=compound-interest
LegalCopyright=Copyright (C) $(date +%Y -d "$(sed -n 's/^set(COMPOUND_RELEASE_DATE \(.*\))/\1/p' "$(dirname "$0")/../../CMakeLists.txt")") Compound interest developers. GNU GPL 3 or later.
OriginalFilename=compound-interest.exe
ProductName=Compound interest
ProductVersion=$version"
if [ "$resource" = "$expected" ]; then
    pass "the installed program's version resource, read by GetFileVersionInfo: $(tr '\n' ';' <<< "$resource")"
else
    flunk "the installed program's version resource"
    diff <(echo "$expected") <(echo "$resource") || true
fi

# A command prompt's console, on a terminal of its own (script), as a user types the command.
answer="$(cd "$folder" && timeout 60 script -qec "wine cmd /c compound-interest.exe --version" /dev/null 2>&1 \
    | tr -d '\r' | sed 's/\x1b\[[0-9;?]*[a-zA-Z]//g' || true)"
grep -qx "compound-interest $version" <<< "$answer" \
    && pass "--version in a command prompt's console prints \"compound-interest $version\"" \
    || flunk "--version in a command prompt's console printed \"$answer\""

(cd "$folder" && exec timeout 120 wine "$program" > /dev/null 2>&1) &
app=$!
window=""
for _ in $(seq 300); do
    window="$(xdotool search --onlyvisible --name '^Compound interest$' 2> /dev/null | head -n 1 || true)"
    [ -n "$window" ] && break
    sleep 0.1
done
if [ -n "$window" ]; then
    sleep 1
    "$close_window" "$window"
    status=0
    wait "$app" || status=$?
    [ "$status" -eq 0 ] && pass "the installed program started, and closing its window ended it with exit code 0" \
        || flunk "the installed program's exit code $status"
else
    flunk "the installed program's window \"Compound interest\" appeared"
    kill "$app" 2> /dev/null || true
fi

quiet="$(value QuietUninstallString)"
# The uninstaller copies itself out of the folder and runs from there: wineserver -w waits for it.
uninstaller="$(sed -n 's/^"\([^"]*\)" \/S$/\1/p' <<< "$quiet")"
if [ -n "$uninstaller" ] && timeout 120 wine "$uninstaller" /S && timeout 120 wineserver -w; then
    left="$(comm -13 "$before" <(find "$drive_c/Program Files" "$menu" | sort))"
    [ -z "$left" ] && pass "silent uninstall left no file, folder or shortcut" \
        || flunk "silent uninstall left: $left"
    timeout 60 wine reg query "$key" /reg:64 > /dev/null 2>&1 \
        && flunk "silent uninstall left the uninstall entry" || pass "silent uninstall removed the uninstall entry"
    timeout 60 wine reg query 'HKLM\Software\Compound interest developers' /reg:64 > /dev/null 2>&1 \
        && flunk "silent uninstall left HKLM\\Software\\Compound interest developers" \
        || pass "silent uninstall removed HKLM\\Software\\Compound interest developers"
else
    flunk "silent uninstall ran"
fi
exit "$failed"
