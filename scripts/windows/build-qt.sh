#!/usr/bin/env bash
# Builds Qt (Debian's qt6-base source, the same version as the host's qt6-base-dev) for 64-bit
# Windows with mingw-w64, once, into a cache folder outside the checkout, and prints that folder.
#
#   scripts/windows/build-qt.sh            builds if missing, prints the install folder
#   scripts/windows/build-qt.sh --print    only prints the folder it would use (no build)
#
# The folder is ${COMPOUND_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/compound-interest}/qt-<version>-<key>,
# <key> being a hash of the source version, the cross compiler's version, this script's Qt options
# and the toolchain file. A build installs into <folder>.partial-<pid> and is renamed to <folder>
# only when complete, so an interrupted build is never taken for a finished one.
# QT_BUILD_JOBS (default: nproc) sets the build's parallelism; QT_BUILD_NICE (default: 0) its
# niceness.
# An interrupted build is resumed by the next run; an interrupted install is redone.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
toolchain="$here/mingw-w64-x86_64.cmake"
# The user's home from the password database when HOME is not set (a bare CI environment).
home="${HOME:-$(getent passwd "$(id -u)" | cut -d: -f6)}"
cache="${COMPOUND_CACHE:-${XDG_CACHE_HOME:-$home/.cache}/compound-interest}"

# Only what the calculator needs: Core, Gui, Widgets, PrintSupport, Test; the windows platform
# plugin and the vista style.
qt_options=(
    -DCMAKE_BUILD_TYPE=Release
    -DBUILD_SHARED_LIBS=ON
    -DQT_BUILD_EXAMPLES=OFF
    -DQT_BUILD_TESTS=OFF
    -DQT_BUILD_BENCHMARKS=OFF
    -DQT_BUILD_MANUAL_TESTS=OFF
    -DQT_GENERATE_SBOM=OFF
    -DFEATURE_gui=ON
    -DFEATURE_widgets=ON
    -DFEATURE_printsupport=ON
    -DFEATURE_testlib=ON
    -DFEATURE_style_windowsvista=ON
    -DINPUT_opengl=no
    -DFEATURE_opengl=OFF
    -DFEATURE_dbus=OFF
    -DFEATURE_icu=OFF
    -DFEATURE_sql=OFF
    -DFEATURE_network=OFF
    -DFEATURE_xml=OFF
    -DFEATURE_concurrent=OFF
    -DFEATURE_vulkan=OFF
    # Debian's +dfsg source drops the Wintab header (qt_windows.h's wintab.h) the windows plugin's
    # tablet support includes.
    -DFEATURE_tabletevent=OFF
    # direct2d stays on: in 6.4.2, direct2d off with DirectWrite on breaks the link of
    # PrintSupport and the platform plugin.
    -DFEATURE_direct2d=ON
)

# The build machine's own qt6-base-dev: a cross toolchain may add another architecture's beside it.
host_version="$(dpkg-query -W -f='${Version}' "qt6-base-dev:$(dpkg --print-architecture)")"   # e.g. 6.4.2+dfsg-10
upstream="${host_version%%+*}"; upstream="${upstream%%-*}"       # e.g. 6.4.2
compiler_version="$(x86_64-w64-mingw32-g++-posix --version | head -n1)"
key="$( { echo "$host_version"; echo "$compiler_version"; printf '%s\n' "${qt_options[@]}"; cat "$toolchain"; } \
        | sha256sum | cut -c1-12)"
prefix="$cache/qt-$upstream-$key"

if [ "${1:-}" = "--print" ]; then echo "$prefix"; exit 0; fi
if [ -f "$prefix/lib/cmake/Qt6/Qt6Config.cmake" ]; then
    echo "Qt for Windows: reusing $prefix" >&2
    echo "$prefix"
    exit 0
fi

started=$SECONDS
mkdir -p "$cache"
# The build folder is keyed like the install folder: a build that was interrupted (the session or
# CI ended) goes on where it stopped the next time, with the same source, compiler and options.
work="$cache/qt-$upstream-$key.work"
partial="$prefix.partial"
if [ -f "$work/source-unpacked" ] && [ -f "$work/build/CMakeCache.txt" ]; then
    echo "Qt for Windows: resuming the interrupted build of qt6-base $host_version in $work" >&2
else
    echo "Qt for Windows: building qt6-base $host_version into $prefix (about 10 minutes at -j2, 2 at -j15)" >&2
    rm -rf "$work" "$partial"
    mkdir -p "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/src"

    # The source, through apt with a private configuration: a deb-src line for each suite this
    # machine already takes packages from (its mirror, suites and components, as apt itself lists
    # them). The system's apt configuration and lists are left as they are.
    apt-get indextargets --format '$(REPO_URI) $(RELEASE) $(COMPONENT)' 'Identifier: Packages' \
        | sort -u \
        | while read -r uri suite component; do
            echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $uri $suite $component"
        done > "$work/apt/sources.list"
    grep -q . "$work/apt/sources.list" \
        || { echo "Qt for Windows: apt lists no suite to take the source from" >&2; exit 1; }
    apt_private=(
        -o "Dir::Etc::sourcelist=$work/apt/sources.list"
        -o "Dir::Etc::sourceparts=-"
        -o "Dir::State::Lists=$work/apt/lists"
        -o "Dir::Cache=$work/apt/cache"
        -o "APT::Sandbox::User=root"
    )
    apt-get "${apt_private[@]}" update -qq >&2
    (cd "$work/src" && apt-get "${apt_private[@]}" source --download-only -qq "qt6-base=$host_version" >&2)
    dsc="$(ls "$work/src"/qt6-base_*.dsc)"
    dpkg-source --no-check -x "$dsc" "$work/src/qtbase" >&2
    touch "$work/source-unpacked"
fi

# Installed into a temporary folder, renamed when complete.
trap 'rm -rf "$partial"' EXIT
log="$work/build.log"
echo "Qt for Windows: configuring and building (log: $log)" >&2
nice_prefix=()
[ "${QT_BUILD_NICE:-0}" = 0 ] || nice_prefix=(nice -n "$QT_BUILD_NICE")
{
    "${nice_prefix[@]}" cmake -S "$work/src/qtbase" -B "$work/build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DQT_HOST_PATH=/usr \
        -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DCMAKE_INSTALL_PREFIX="$partial" \
        "${qt_options[@]}"
    "${nice_prefix[@]}" cmake --build "$work/build" --parallel "${QT_BUILD_JOBS:-$(nproc)}"
    cmake --install "$work/build"
} >> "$log" 2>&1 || { tail -n 40 "$log" >&2; echo "Qt for Windows: build failed, log: $log" >&2; exit 1; }
# The installed tree is relocatable; a text file that still names the temporary folder is made
# to name the final one.
grep -rlF --null "$partial" "$partial" | xargs -0 -r sed -i "s|$partial|$prefix|g"
echo "$host_version" > "$partial/compound-interest-qt-source-version"
mv -T "$partial" "$prefix"
trap - EXIT
rm -rf "$work"
echo "Qt for Windows: built in $(( (SECONDS - started) / 60 )) min $(( (SECONDS - started) % 60 )) s at -j${QT_BUILD_JOBS:-$(nproc)} into $prefix" >&2
echo "$prefix"
