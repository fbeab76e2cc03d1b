#!/usr/bin/env bash
# Installs tessarin into a temporary prefix (cmake --install) and checks what
# was installed: installed.sh CMAKE BUILD_DIR LIBDIR TESTS_DIR print|window|desktop
#   print    the installed program prints a class and a jar (through its archive
#            module) as the built one does;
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
    out=$(cd "$prefix" && QT_QPA_PLATFORM=offscreen LD_DEBUG=files timeout 30 \
          "$program" "$fixtures/Simple.class!/A.class" 2>&1) || status=$?
    [ "$status" -eq 1 ] || fail "the window exited with $status: $out"
    grep -q "file=$module .*dynamically loaded by" <<<"$out" ||
        fail "the window module was not loaded from $module: $out"
    grep -q "file=libQt6Widgets.so.6 .*needed by $module" <<<"$out" ||
        fail "the window module did not load Qt: $out"
    grep -q "^tessarin: .*Simple.class!/A.class: not a zip archive" <<<"$out" ||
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

    # A database of tessarin's types alone: a jmod by its name or its first
    # bytes, a runtime image by its first bytes, never a file that is only
    # named like one.
    local data=$prefix/xdg
    mkdir -p "$data/mime/packages" "$prefix/files"
    cp "$share/mime/packages/tessarin.xml" "$data/mime/packages/"
    update-mime-database "$data/mime" 2>/dev/null || fail "update-mime-database"
    printf 'JM\001\000PK\003\004' >"$prefix/files/java.base.jmod"
    printf 'JM\001\000PK\003\004' >"$prefix/files/renamed"
    printf '\332\332\376\312\000\000\001\000' >"$prefix/files/modules"
    printf 'loop\n' >"$prefix/files/text"
    mkdir "$prefix/files/etc" && printf 'loop\n' >"$prefix/files/etc/modules"
    local file expected type
    while read -r file expected; do
        type=$(XDG_DATA_HOME=$data XDG_DATA_DIRS=$data gio info -a standard::content-type "$prefix/files/$file" |
               sed -n 's/^ *standard::content-type: //p')
        [ "$type" = "$expected" ] || fail "$file is $type, not $expected"
    done <<EOT
java.base.jmod application/x-tessarin-jmod
renamed application/x-tessarin-jmod
modules application/x-tessarin-runtime-image
etc/modules text/plain
EOT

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
