#!/usr/bin/env bash
# Installs tessarin into a temporary prefix (cmake --install) and checks what
# was installed: installed.sh CMAKE BUILD_DIR LIBDIR TESTS_DIR print|window|desktop
#   print    the installed program prints a class and a jar (through the archive
#            library it loads) as the built one does; its manual page, completion and
#            documentation are there;
#   window   it loads its window module from the installed place, with no display;
#   desktop  the menu entry passes desktop-file-validate, the file types are
#            recognised, the icons have their sizes.
set -euo pipefail
cmake=$1 build=$2 libdir=$3 tests=$4 check=$5
fixtures=$tests/fixtures

# Canonical, as the program sees its own path.
prefix=$(realpath "$(mktemp -d)")
trap 'rm -rf "$prefix"' EXIT
"$cmake" --install "$build" --prefix "$prefix" >/dev/null
program=$prefix/bin/tessarin
fail() { echo "FAIL: $*" >&2; exit 1; }

check_print() {
    local file printed expected
    # Where man and bash-completion look for them by the program's name.
    for file in share/man/man1/tessarin.1.gz share/bash-completion/completions/tessarin \
                share/doc/tessarin/README.md share/doc/tessarin/json.md share/doc/tessarin/copyright \
                share/doc/tessarin/changelog.gz; do
        [ -s "$prefix/$file" ] || fail "no $file"
    done
    for file in "$fixtures/Simple.class" "$tests/regression/fixtures/archive/two-entries-one-name.jar"; do
        printed=$("$program" --print "$file" 2>&1) || fail "--print $file exited with $?: $printed"
        expected=$("$build/bin/tessarin" --print "$file")
        [ "$printed" = "$expected" ] || fail "--print $file of the installed program differs: $printed"
    done
}

check_window() {
    local module=$prefix/$libdir/tessarin/tessarin-window.so
    [ -f "$module" ] || fail "no $module"
    # A class inside something that is not an archive gets past the checks made
    # before Qt is loaded, so the window reports it and exits. The dynamic
    # loader's trace shows where the module came from.
    local out status=0
    out=$(QT_QPA_PLATFORM=offscreen LD_DEBUG=files timeout 30 "$program" "$fixtures/Simple.class!/A.class" 2>&1) ||
        status=$?
    [ "$status" -eq 1 ] || fail "the window exited with $status: $out"
    grep -q "file=$module .*dynamically loaded by" <<<"$out" ||
        fail "the window module was not loaded from $module: $out"
    grep -q "file=libQt6Widgets.so.6 .*needed by $module" <<<"$out" ||
        fail "the window module did not load Qt: $out"
    grep -q "^tessarin: .*Simple.class!/A.class: ." <<<"$out" ||
        fail "the window did not say why it could not open the class: $out"

    # Without the module the program says where it looked.
    rm "$module"
    status=0
    out=$("$program" "$fixtures/Simple.class!/A.class" 2>&1) || status=$?
    [ "$status" -eq 1 ] && [ "$out" = "tessarin: cannot load the window: neither $prefix/bin/tessarin-window.so nor $module exists" ] ||
        fail "without the module: $status, $out"
}

check_desktop() {
    local share=$prefix/share
    desktop-file-validate "$share/applications/tessarin.desktop" || fail "desktop-file-validate"

    # As a desktop sees the prefix once its caches are built: each kind of file
    # gets its type (a jmod by its name or its first bytes, a runtime image by
    # its first bytes, never a file only named like one), and tessarin is
    # offered for every type of its menu entry, each a type the database knows.
    update-mime-database "$share/mime" 2>/dev/null || fail "update-mime-database"
    update-desktop-database "$share/applications" || fail "update-desktop-database"
    export XDG_DATA_HOME=$share XDG_DATA_DIRS=$share:/usr/share PATH=$prefix/bin:$PATH
    local files=$prefix/files
    mkdir -p "$files/etc"
    cp "$fixtures/Simple.class" "$files/"
    cp "$tests/regression/fixtures/archive/two-entries-one-name.jar" "$files/app.jar"
    printf 'JM\001\000PK\003\004' >"$files/java.base.jmod"
    printf 'JM\001\000PK\003\004' >"$files/renamed"
    printf '\332\332\376\312\000\000\001\000' >"$files/modules"
    printf 'loop\n' >"$files/etc/modules"
    local file expected type offered
    while read -r file expected; do
        type=$(gio info -a standard::content-type "$files/$file" | sed -n 's/^ *standard::content-type: //p')
        [ "$type" = "$expected" ] || fail "$file is $type, not $expected"
    done <<EOT
Simple.class application/x-java
app.jar application/x-java-archive
java.base.jmod application/x-tessarin-jmod
renamed application/x-tessarin-jmod
modules application/x-tessarin-runtime-image
etc/modules text/plain
EOT
    for type in $(sed -n 's/^MimeType=//p' "$share/applications/tessarin.desktop" | tr ';' ' '); do
        grep -q "^$type\( \|$\)" "$share/mime/types" /usr/share/mime/types /usr/share/mime/aliases ||
            fail "no such type as $type"
        offered=$(gio mime "$type")
        grep -q '^\s*tessarin.desktop$' <<<"$offered" || fail "tessarin is not offered for $type: $offered"
    done

    local size png
    for size in 16 32 48 128 256; do
        png=$share/icons/hicolor/${size}x$size/apps/tessarin.png
        [ -f "$png" ] || fail "no $png"
        # The PNG's width and height, big-endian, at byte 16.
        [ "$(od -An -tu4 --endian=big -j16 -N8 "$png" | tr -s ' ')" = " $size $size" ] ||
            fail "$png is not $size x $size"
    done
}

"check_$check"
echo "PASS: $check"
