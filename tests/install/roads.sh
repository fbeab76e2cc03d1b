#!/usr/bin/env bash
# Every road the README tells, in the order it tells them, on a fresh copy of the
# sources (the files git knows, as they are in the work tree):
#   scripts/run.sh --version       builds the program and all that installs with it, and runs it
#   cmake --install build --prefix  installs it: program, window module, manual page, completion,
#                                   menu entry, documentation; the installed program prints a class
#   update-mime-database            registers the file types under the prefix
#   xargs rm < install_manifest    uninstalls: nothing installed is left
#   scripts/package.sh              builds the .deb: lintian finds no error in it, apt could install
#                                   it, and its --help and manual page name its documentation
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
work=$(realpath "$(mktemp -d)")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
step() { echo "== roads: $*"; }

# What the roads and this check use: lintian comes with the test role.
"$source_dir/scripts/deps.sh" build test package
mkdir "$work/src"
(cd "$source_dir" && git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
    tar --null -T - -cf -) | tar -C "$work/src" -xf -
cd "$work/src"
simple=$PWD/tests/fixtures/Simple.class

step "scripts/run.sh --version"
out=$(scripts/run.sh --version 2>&1) || fail "scripts/run.sh --version: $out"
[ "$(tail -1 <<<"$out")" = "tessarin 1.0" ] || fail "scripts/run.sh --version said: $out"

step "cmake --install build --prefix PREFIX"
prefix=$work/prefix
cmake --install build --prefix "$prefix" >/dev/null || fail "cmake --install"
for file in bin/tessarin lib/tessarin/tessarin-window.so share/man/man1/tessarin.1.gz \
            share/bash-completion/completions/tessarin share/applications/tessarin.desktop \
            share/mime/packages/tessarin.xml share/icons/hicolor/48x48/apps/tessarin.png \
            share/doc/tessarin/README.md share/doc/tessarin/json.md share/doc/tessarin/copyright \
            share/doc/tessarin/changelog.gz; do
    [ -s "$prefix/$file" ] || fail "cmake --install put no $file"
done
printed=$("$prefix/bin/tessarin" --print "$simple") || fail "the installed program: $printed"
grep -q '^Class Name: Simple$' <<<"$printed" || fail "the installed program printed: $printed"

step "update-mime-database PREFIX/share/mime"
update-mime-database "$prefix/share/mime" || fail "update-mime-database"
grep -q '^application/x-tessarin-jmod' "$prefix/share/mime/types" || fail "the jmod type is not registered"

step "xargs rm < build/install_manifest.txt"
xargs -d '\n' rm -f <build/install_manifest.txt
# What the last step made is not the program's, and goes with the folder.
rm -rf "$prefix/share/mime"
left=$(find "$prefix" -type f)
[ -z "$left" ] || fail "uninstalling left: $left"

step "scripts/package.sh"
scripts/package.sh >/dev/null || fail "scripts/package.sh"
deb=$(ls build-package/tessarin_*.deb)
lintian --fail-on error "$deb" || fail "lintian found errors in $deb"
apt-get install -s "./$deb" >"$work/apt.txt" 2>&1 || fail "apt could not install $deb: $(cat "$work/apt.txt")"
depends=$(dpkg-deb -f "$deb" Depends)
[ "$(grep -o 'libzip[0-9]*' <<<"$depends" | wc -l)" -eq 1 ] || fail "Depends names libzip more than once: $depends"
for field in Maintainer Homepage; do
    ! dpkg-deb -f "$deb" "$field" | grep -qi 'example' || fail "$field is a placeholder"
done
root=$work/deb
dpkg-deb -x "$deb" "$root"
doc=/usr/share/doc/tessarin
for file in copyright changelog.gz json.md README.md; do
    [ -s "$root$doc/$file" ] || fail "the package has no $doc/$file"
done
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' "$root$doc/copyright" ||
    fail "the copyright file is not machine-readable"
"$root/usr/bin/tessarin" --help | grep -q "see $doc/json.md" || fail "--help does not name $doc/json.md"
zcat "$root/usr/share/man/man1/tessarin.1.gz" | grep -q "$doc/json.md" ||
    fail "the manual page does not name $doc/json.md"
echo "PASS: roads"
