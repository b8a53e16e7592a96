#!/usr/bin/env bash
# Cross-builds the calculator for 64-bit Windows and packs it as
# build-windows/compound-interest-<version>-win64.zip: the program, the Qt and mingw-w64 DLLs and
# plugins it needs, the licence and a short README. Unzip and double-click: nothing to install.
# The same folder goes into the setup program beside it, compound-interest-<version>-win64-setup.exe
# (NSIS, through CPack), which installs it into Program Files with a Start-menu entry.
#
# Installs what is missing (scripts/packages.txt and scripts/packages-windows.txt), builds Qt for
# Windows once into a cache folder outside the checkout (scripts/windows/build-qt.sh: about 10
# minutes on 2 cores the first time, 2 on 15, reused afterwards), then builds this CMake project with the
# mingw-w64 toolchain file into build-windows/build.
#   QT_BUILD_NICE=N   runs the one-time Qt build at niceness N (default 0)
set -euo pipefail
shopt -s inherit_errexit # a tool failing inside $(...) fails the build, as outside it
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/build-windows"
build="$out/build"
started=$SECONDS

"$root/scripts/install-deps.sh" packages.txt packages-windows.txt

qt="$("$root/scripts/windows/build-qt.sh")"

triplet=x86_64-w64-mingw32
mkdir -p "$out"
cmake -S "$root" -B "$build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$root/scripts/windows/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_PREFIX_PATH="$qt" \
    -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DCMAKE_CROSSCOMPILING_EMULATOR=wine \
    -DCOMPOUND_BUILD_GUI=ON \
    -DCOMPOUND_BUILD_BENCH=OFF > "$out/configure.log" 2>&1 \
    || { cat "$out/configure.log" >&2; exit 1; }
cmake --build "$build"

version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")"
name="compound-interest-$version-win64"
stage="$out/$name"
rm -rf "$stage" "$out/$name.zip"
mkdir -p "$stage/platforms" "$stage/styles"

cp "$build/ui/compound-interest.exe" "$stage/"
for module in Core Gui Widgets PrintSupport; do
    cp "$qt/bin/Qt6$module.dll" "$stage/"
done
cp "$qt/plugins/platforms/qwindows.dll" "$stage/platforms/"
cp "$qt/plugins/styles/qwindowsvistastyle.dll" "$stage/styles/"
for runtime in libgcc_s_seh-1.dll libstdc++-6.dll libwinpthread-1.dll; do
    file="$("$triplet-g++-posix" -print-file-name="$runtime")"
    [ -f "$file" ] || { echo "build-windows: $runtime not found" >&2; exit 1; }
    cp "$file" "$stage/"
done
find "$stage" -name '*.exe' -o -name '*.dll' | xargs "$triplet-strip" --strip-unneeded

# Every DLL the program and its plugins import is either in the folder or Windows' own.
missing="$(
    find "$stage" -name '*.exe' -o -name '*.dll' | while read -r binary; do
        "$triplet-objdump" -p "$binary" | sed -n 's/^[[:space:]]*DLL Name: //p'
    done | sort -u | while read -r dll; do
        [ -n "$(find "$stage" -maxdepth 1 -iname "$dll")" ] && continue
        # API sets: names the Windows loader maps onto its own DLLs.
        case "${dll,,}" in api-ms-win-* | ext-ms-win-*) continue ;; esac
        [ -n "$(find /usr/lib/x86_64-linux-gnu/wine/x86_64-windows -maxdepth 1 -iname "$dll" 2> /dev/null)" ] && continue
        echo "$dll"
    done
)"
if [ -n "$missing" ]; then
    echo "build-windows: DLLs imported but neither packed nor part of Windows: $missing" >&2
    exit 1
fi

sed 's/$/\r/' "$root/LICENSE" > "$stage/LICENSE.txt"
sed 's/$/\r/' > "$stage/README.txt" << TEXT
Compound interest $version for Windows (64-bit)

To start it, double-click compound-interest.exe in this folder. Nothing needs installing:
keep the files and the folders "platforms" and "styles" together beside it.

One window, five numbered fields -- (1) final total, (2) initial principal, (3) interest
in % per year, (4) times compounded per year, (5) tenure in decimal years -- and four
buttons that each solve A = P(1 + r/n)^(nt) for (1), (2), (3) or (5) from the other four.
"Load test defaults" fills in a worked example; "Print results" prints the figures on a
printer you pick in Windows' print dialog. Numbers and dates follow your regional settings.

Free software under the GNU General Public License, version 3 or later: see LICENSE.txt.
It is built with Qt 6 (LGPL 3) and the mingw-w64 GCC run-time libraries.
TEXT
(cd "$out" && zip -qr9 "$name.zip" "$name")

# The setup program, from the same folder (packaging/windows/installer).
setup="$out/$name-setup.exe"
rm -f "$setup"
cmake -S "$root/packaging/windows/installer" -B "$out/installer" \
    -DCOMPOUND_STAGE="$stage" -DCOMPOUND_VERSION="$version" \
    -DCOMPOUND_ICON="$build/ui/compound-interest.ico" \
    -DCOMPOUND_LICENSE="$stage/LICENSE.txt" > "$out/installer-configure.log" 2>&1 \
    || { cat "$out/installer-configure.log" >&2; exit 1; }
(cd "$out/installer" && cpack -G NSIS -B "$out/installer/package") > "$out/installer.log" 2>&1 \
    || { cat "$out/installer.log" >&2; exit 1; }
mv "$out/installer/package/$name-setup.exe" "$setup"
echo "build-windows: $out/$name.zip ($(du -h "$out/$name.zip" | cut -f1)) and $setup ($(du -h "$setup" | cut -f1)) in $(( (SECONDS - started) / 60 )) min $(( (SECONDS - started) % 60 )) s"
