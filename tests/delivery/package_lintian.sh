#!/usr/bin/env bash
# Builds the Debian package from a finished build tree and holds it to Debian policy: lintian
# must report no error and no warning; its info and pedantic tags are printed for the reader.
# lintian's info tags must name no missing hardening and no unneeded section, and the shipped
# program's ELF headers must show that hardening: a position-independent executable with
# relocations made read-only at start-up (RELRO, BIND_NOW), a stack protector, fortified calls and
# no symbol table. Then the release named in the package, its changelog, its AppStream entry and
# the installed program's --version must all be the same one.
# Usage: package_lintian.sh BUILD-DIR
set -euo pipefail
build_dir=$1
package=compound-interest
metainfo=usr/share/metainfo/org.example.compound_interest.metainfo.xml

. "$(dirname "$0")/../harness/harness.sh"
harness_begin
work="$harness_work"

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
sed '/^running with root privileges is not recommended!$/d' "$work/lintian.err"
cat "$work/lintian.log"
if [ "$status" -ne 0 ] || grep -Eq '^[EW]: ' "$work/lintian.log"; then
    echo "lintian reports errors or warnings (exit code $status)"
    exit 1
fi
if grep -E '^I: .*(hardening-|binary-has-unneeded-section)' "$work/lintian.log"; then
    echo "lintian finds the program built without the distribution's hardening"
    exit 1
fi

root="$work/root"
dpkg-deb --extract "$deb" "$root"

echo "== the program's ELF headers"
binary="$root/usr/bin/$package"
readelf --file-header --program-headers --dynamic --wide "$binary" >"$work/headers"
readelf --dyn-syms --wide "$binary" >"$work/symbols"
readelf --section-headers --wide "$binary" >"$work/sections"
failed=0
# One row per property: what it is, the file to look in, and the pattern that shows it.
while IFS='|' read -r property file pattern; do
    if grep -Eq "$pattern" "$work/$file"; then
        echo "yes: $property"
    else
        echo "NO:  $property"
        failed=1
    fi
done <<'TABLE'
position-independent executable|headers|FLAGS_1\).*PIE
read-only relocations (RELRO)|headers|GNU_RELRO
bound at start-up (BIND_NOW)|headers|\(BIND_NOW\)|FLAGS_1\).* NOW
stack protector|symbols|__stack_chk_fail
fortified C library calls|symbols|__[a-z_]+_chk@
TABLE
for section in .symtab .comment .note; do
    if grep -Eq " \\${section}( |$)" "$work/sections"; then
        echo "NO:  stripped (the $section section is still there)"
        failed=1
    fi
done
[ "$failed" -eq 0 ] || { echo "the shipped program lacks the hardening above"; exit 1; }

echo "== one release everywhere"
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
