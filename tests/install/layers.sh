#!/usr/bin/env bash
# Each folder is a layer and includes only the layers below it; the window and
# the fuzzers never include the command line; a test folder includes what the
# layer it tests may, that layer, and tests/support. layers.sh SOURCE_DIR
set -euo pipefail
export LC_ALL=C
cd "$1"

# The layers, lowest first, each with the layers it may include.
declare -A below=(
    [classfile]=""
    [javatext]="classfile"
    [archive]="classfile javatext"
    [decompiler]="classfile javatext archive"
    [query]="classfile javatext archive decompiler"
    [cli]="classfile javatext archive query decompiler"
    [viewer/framework]="classfile javatext archive query decompiler"
    [viewer]="classfile javatext archive query decompiler viewer/framework"
)
layers="classfile javatext archive decompiler query cli viewer/framework viewer"

# Includes are written as bare names; a header's folder is its layer.
declare -A home=()
while read -r header; do
    home[${header##*/}]=${header%/*}
done < <(find $layers tests fuzz bench \( -name '*.h' -o -name '*.inc' \) -type f)

# Known crossings, each kept until it moves: the declarations test reads
# java.base's classes out of the JDK's jmod.
crossings="tests/javatext/DeclarationTest.cpp:ClassArchive.h"

# check FOLDER ALLOWED...: every quoted include of a file directly in FOLDER
# names a header of FOLDER itself or of an allowed folder.
failures=0
check() {
    local folder=$1; shift
    local allowed=" $folder $* " file name where
    for file in "$folder"/*.h "$folder"/*.cpp "$folder"/*.inc; do
        [ -f "$file" ] || continue
        while read -r name; do
            where=${home[$name]:-}
            [ -n "$where" ] || continue    # not one of ours (a system or generated header)
            [[ " $crossings " == *" $file:$name "* ]] && continue
            if [[ $allowed != *" $where "* ]]; then
                echo "FAIL: $file includes $name, which is in $where/" >&2
                failures=$((failures + 1))
            fi
        done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
    done
}

for layer in $layers; do
    check "$layer" ${below[$layer]}
    if [ -d "tests/$layer" ]; then
        check "tests/$layer" "$layer" ${below[$layer]} tests/support
    fi
done
# The fuzzers reach the program through the libraries, never through the command line.
check fuzz classfile javatext archive decompiler query tests/support
for folder in viewer fuzz; do
    if grep -q 'tessarin_cli' "$folder/CMakeLists.txt" 2>/dev/null; then
        echo "FAIL: $folder/CMakeLists.txt links the command line (tessarin_cli)" >&2
        failures=$((failures + 1))
    fi
done

[ "$failures" -eq 0 ] || { echo "$failures include(s) across the layers" >&2; exit 1; }
echo "every include keeps to the layers"
