#!/usr/bin/env bash
# Builds the Debian package from a finished build tree, installs it with apt as a user would,
# checks what it put in place, then starts the installed program on an X server of its own
# (tests/harness/), closes its window
# and expects exit code 0. It installs into the system, so it needs root: skipped without, and
# failed for want of it under CI=true. A package it installed is removed again at the end.
# Usage: package_install.sh BUILD-DIR CLOSE-WINDOW-TOOL
set -euo pipefail
build_dir=$1
close_window=$2
here=$(cd "$(dirname "$0")" && pwd)
package=compound-interest
metainfo_id=org.example.compound_interest

. "$here/../harness/harness.sh"
[ "$(id -u)" -eq 0 ] || skip_or_fail "installing a package needs root"
# Build trees on one machine share its package database: one install test at a time.
exec 9>/var/lock/compound-interest-package-test.lock
flock 9
export DEBIAN_FRONTEND=noninteractive
apt_get() { apt-get -o DPkg::Lock::Timeout=600 -q "$@"; }

harness_begin
work="$harness_work"
# apt hands a local .deb to its unprivileged download user, who must be able to read it.
chmod 755 "$work"
# dpkg-query fails for a package it has never heard of: that too is "not installed".
installed_before=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null) || installed_before="unknown"
remove_if_installed_here()
{
    if [ "$installed_before" != "install ok installed" ] &&
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        apt_get remove -y "$package" >/dev/null
    fi
}
on_exit remove_if_installed_here

echo "== cpack -G DEB"
if ! cpack -G DEB --config "$build_dir/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log"
    exit 1
fi
deb=$(echo "$work"/${package}_*.deb)
dpkg-deb --info "$deb"

echo "== package relations"
# dpkg-shlibdeps must have found the Qt libraries; the recommends are set by hand.
depends=$(dpkg-deb --field "$deb" Depends)
for library in libqt6gui6 libqt6widgets6 libqt6printsupport6 libc6; do
    if ! grep -Eq "(^|, )$library( |,|$)" <<<"$depends"; then
        echo "Depends lacks $library: $depends"
        exit 1
    fi
done
recommends=$(dpkg-deb --field "$deb" Recommends)
if [ "$recommends" != "fonts-wine, cups | cups-client" ]; then
    echo "unexpected Recommends: $recommends"
    exit 1
fi

echo "== package contents"
expected="./usr/bin/compound-interest
./usr/share/applications/compound-interest.desktop
./usr/share/doc/compound-interest/changelog.gz
./usr/share/doc/compound-interest/copyright
./usr/share/icons/hicolor/128x128/apps/compound-interest.png
./usr/share/icons/hicolor/16x16/apps/compound-interest.png
./usr/share/icons/hicolor/256x256/apps/compound-interest.png
./usr/share/icons/hicolor/32x32/apps/compound-interest.png
./usr/share/icons/hicolor/48x48/apps/compound-interest.png
./usr/share/icons/hicolor/64x64/apps/compound-interest.png
./usr/share/icons/hicolor/scalable/apps/compound-interest.svg
./usr/share/man/man1/compound-interest.1.gz
./usr/share/metainfo/$metainfo_id.metainfo.xml"
files=$(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sort)
if [ "$files" != "$expected" ]; then
    echo "the package holds other files than expected:"
    diff <(echo "$expected") <(echo "$files") # exits 1, as the lists differ, ending the test
fi

echo "== apt-get install"
if ! apt_get install -y --reinstall "$deb" >"$work/apt.log" 2>&1; then
    cat "$work/apt.log"
    exit 1
fi

echo "== validators on the installed files"
"$here/validate_desktop_files.sh" "/usr/share/applications/$package.desktop" \
    "/usr/share/metainfo/$metainfo_id.metainfo.xml"

echo "== start the installed program, close its window"
# On an X server of its own, at the server's own resolution; start_x_server unsets the
# QT_QPA_PLATFORM=offscreen the Qt tests run with, so that the program shows a real window.
start_x_server 1280x1024 ""
"$here/start_and_close.sh" "/usr/bin/$package" "$close_window"
