#!/usr/bin/env bash
# Builds the Debian package from a finished build tree and holds it to Debian policy: lintian
# must report no error and no warning; its info and pedantic tags are printed for the reader.
# Then the release named in the package, its changelog, its AppStream entry and the installed
# program's --version must all be the same one.
# Usage: package_lintian.sh BUILD-DIR
set -euo pipefail
build_dir=$1
package=compound-interest
metainfo=usr/share/metainfo/org.example.compound_interest.metainfo.xml

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if ! cpack -G DEB --config "$build_dir/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log"
    exit 1
fi
deb=$(echo "$work"/${package}_*.deb)

echo "== lintian $(basename "$deb")"
# Lintian warns on standard error when it runs as root, as CI does; that is no finding.
status=0
lintian --fail-on error,warning --display-info --pedantic "$deb" >"$work/lintian.log" \
    2>"$work/lintian.err" || status=$?
grep -v '^running with root privileges is not recommended!$' "$work/lintian.err" || true
cat "$work/lintian.log"
if [ "$status" -ne 0 ] || grep -Eq '^[EW]: ' "$work/lintian.log"; then
    echo "lintian reports errors or warnings (exit code $status)"
    exit 1
fi

echo "== one release everywhere"
root="$work/root"
dpkg-deb --extract "$deb" "$root"
version=$(dpkg-deb --field "$deb" Version)
changelog="$work/changelog"
gzip -dc "$root/usr/share/doc/$package/changelog.gz" >"$changelog"
changelog_version=$(dpkg-parsechangelog -l "$changelog" -S Version)
changelog_date=$(date -u -d "$(dpkg-parsechangelog -l "$changelog" -S Date)" +%F)
release=$(sed -n 's/.*<release version="\([^"]*\)" date="\([^"]*\)".*/\1 \2/p' "$root/$metainfo")
program=$("$root/usr/bin/$package" --version)
echo "package $version, changelog $changelog_version of $changelog_date, AppStream $release," \
    "--version: $program"
[ "$changelog_version" = "$version" ] ||
    { echo "the changelog's version is not the package's"; exit 1; }
[ "$release" = "$version $changelog_date" ] ||
    { echo "the AppStream release is not the changelog's"; exit 1; }
[ "$program" = "$package $version" ] ||
    { echo "--version does not name the package's version"; exit 1; }
