#!/usr/bin/env bash
# Round trip of the programs through a decompiler: each program is compiled (once with -g,
# once without: one javac call each), run, decompiled, compiled again from the decompiled source
# and run again; the two runs must print the same and exit alike. The variants r8 and r8g compile
# for Java 8 (--release 8), without and with -g: class files whose string concatenation goes
# through StringBuilder and whose nest reaches private members through synthetic accessors.
#
#   programs_roundtrip.sh [--jdk HOME] [--work DIR] [--variants "plain g"] [--known FILE]
#                         PROGRAMS_DIR DECOMPILER [ARG...]
#
# DECOMPILER ARG... is run once per variant. In its arguments {out} stands for the folder the
# source goes to, {classes} for the folder of compiled classes and {jar} for the same classes in a
# jar; with none of them, the output folder and the classes folder are appended
# (so `tessarin --source --output-dir` works as it is).
# Each program is one file PROGRAMS_DIR/Name.java whose class Name (in its package, if it declares
# one) has the main method; the programs of one package are compiled again together.
# --known FILE lists, a line "VARIANT MAIN_CLASS" each, the programs known not to behave the same
# yet: they do not fail the run, but one of them that behaves the same does, so that the list
# stays what is left to do.
# Exit status: 0 when every program behaves the same (or is known not to), 1 when one does not,
# 77 when no JDK is found (a failure under CI=true).
set -uo pipefail

jdk="" work="" variants="plain g" known=/dev/null
while [ $# -gt 0 ]; do
    case $1 in
        --jdk) jdk=$2; shift 2 ;;
        --work) work=$2; shift 2 ;;
        --variants) variants=$2; shift 2 ;;
        --known) known=$2; shift 2 ;;
        *) break ;;
    esac
done
if [ $# -lt 2 ]; then
    echo "usage: programs_roundtrip.sh [--jdk HOME] [--work DIR] [--variants LIST] PROGRAMS_DIR DECOMPILER [ARG...]" >&2
    exit 2
fi
corpus=$(cd "$1" && pwd) || exit 2
shift
decompiler=("$@")

missing() {
    if [ "${CI:-}" = true ]; then
        echo "FAIL: $1; CI=true, so a test that needs it fails" >&2
        exit 1
    fi
    echo "SKIP: $1 (scripts/deps.sh test installs the JDK)"
    exit 77
}
if [ -z "$jdk" ]; then
    for home in /usr/lib/jvm/java-17-openjdk-amd64 "${JAVA_HOME:-}"; do
        [ -n "$home" ] && [ -x "$home/bin/javac" ] && { jdk=$home; break; }
    done
    [ -z "$jdk" ] && command -v javac >/dev/null && jdk=$(dirname "$(dirname "$(readlink -f "$(command -v javac)")")")
fi
[ -n "$jdk" ] && [ -x "$jdk/bin/javac" ] && [ -x "$jdk/bin/java" ] || missing "no javac found (JDK ${jdk:-none})"
javac=$jdk/bin/javac java=$jdk/bin/java jar=$jdk/bin/jar

[ -n "$work" ] || work=$(mktemp -d /tmp/corpus-roundtrip.XXXXXX)
rm -rf "$work" && mkdir -p "$work" || exit 2

# Each program: its main class and the folder of its package, relative to a classes folder.
programs=()
for src in "$corpus"/*.java; do
    name=$(basename "$src" .java)
    pkg=$(sed -n 's/^package[[:space:]]*\([A-Za-z0-9_.]*\)[[:space:]]*;.*/\1/p' "$src" | head -n 1)
    programs+=("${pkg:+$pkg.}$name")
done
[ ${#programs[@]} -gt 0 ] || { echo "FAIL: no programs in $corpus" >&2; exit 1; }
package_dir() { local main=$1; [[ $main == *.* ]] && { main=${main%.*}; echo "${main//.//}"; } || echo .; }
# The name under recompiled/ of a package's classes.
group() { [ "$1" = . ] && echo default-package || echo "${1//\//.}"; }
export -f group

jobs=$(nproc 2>/dev/null || echo 4)
# Runs one program: stdout and the exit status go to OUT, stderr to OUT.err.
run_program() {
    local cp=$1 main=$2 out=$3 status=0
    timeout 20 "$java" -Xshare:auto -XX:TieredStopAtLevel=1 -XX:+UseSerialGC -Duser.language=en -Duser.country=US \
        -cp "$cp" "$main" >"$out" 2>"$out.err" || status=$?
    echo "exit $status" >>"$out"
}
export -f run_program
export java

failed=0
for variant in $variants; do
    case $variant in
        plain) flags=() ;;
        g) flags=(-g) ;;
        r8) flags=(--release 8) ;;
        r8g) flags=(--release 8 -g) ;;
        *) echo "unknown variant $variant" >&2; exit 2 ;;
    esac
    dir=$work/$variant
    mkdir -p "$dir/classes" "$dir/src" "$dir/expected" "$dir/actual" "$dir/recompiled"
    if ! "$javac" "${flags[@]}" -nowarn -encoding UTF-8 -d "$dir/classes" "$corpus"/*.java >"$dir/javac.log" 2>&1; then
        echo "FAIL: $variant: the corpus does not compile:" >&2
        cat "$dir/javac.log" >&2
        exit 1
    fi
    (cd "$dir/classes" && "$jar" --create --file "$dir/corpus.jar" .) || exit 1
    for main in "${programs[@]}"; do printf '%s\n' "$dir/classes" "$main" "$dir/expected/$main"; done |
        xargs -r -d '\n' -n 3 -P "$jobs" bash -c 'run_program "$@"' run

    command=()
    placed=false
    for arg in "${decompiler[@]}"; do
        case $arg in *'{out}'* | *'{classes}'* | *'{jar}'*) placed=true ;; esac
        arg=${arg//\{out\}/$dir/src}
        arg=${arg//\{classes\}/$dir/classes}
        command+=("${arg//\{jar\}/$dir/corpus.jar}")
    done
    $placed || command+=("$dir/src" "$dir/classes")
    start=$(date +%s%N)
    status=0
    "${command[@]}" >"$dir/decompile.out" 2>"$dir/decompile.err" || status=$?
    seconds=$(awk -v a="$start" -v b="$(date +%s%N)" 'BEGIN { printf "%.2f", (b - a) / 1e9 }')
    fallbacks=$(grep -c 'not decompiled' "$dir/decompile.err")
    if [ "$status" -gt 1 ]; then
        echo "FAIL: $variant: the decompiler exited with $status: $(head -c 2000 "$dir/decompile.err")" >&2
        failed=1
    fi

    # The decompiled units of each package compile together, apart from every other package's:
    # all at once first, which is all it takes when none fails, else one package at a time.
    mapfile -t packages < <(for main in "${programs[@]}"; do package_dir "$main"; done | sort -u)
    mapfile -t units < <(for pkg in "${packages[@]}"; do find "$dir/src/$pkg" -maxdepth 1 -name '*.java' 2>/dev/null; done)
    if [ ${#units[@]} -gt 0 ] && "$javac" -nowarn -encoding UTF-8 -d "$dir/recompiled/all" "${units[@]}" >/dev/null 2>&1; then
        for pkg in "${packages[@]}"; do
            [ -n "$(find "$dir/src/$pkg" -maxdepth 1 -name '*.java' 2>/dev/null)" ] || continue
            ln -s all "$dir/recompiled/$(group "$pkg")" && touch "$dir/recompiled/$(group "$pkg").ok"
        done
    fi
    for pkg in "${packages[@]}"; do [ -e "$dir/recompiled/$(group "$pkg").ok" ] || printf '%s\n' "$pkg"; done |
        xargs -r -d '\n' -P "$jobs" -I{} bash -c '
            pkg=$1 dir=$2 javac=$3
            out=$dir/recompiled/$(group "$pkg")
            mkdir -p "$out"
            shopt -s nullglob
            units=("$dir/src/$pkg"/*.java)
            if [ ${#units[@]} -eq 0 ]; then echo "no unit written in $pkg" >"$out.log"; exit 0; fi
            "$javac" -nowarn -encoding UTF-8 -Xmaxerrs 20 -d "$out" "${units[@]}" >"$out.log" 2>&1 && touch "$out.ok"
        ' compile {} "$dir" "$javac"
    for main in "${programs[@]}"; do
        pkg=$(package_dir "$main")
        [ -e "$dir/recompiled/$(group "$pkg").ok" ] && printf '%s\n' "$dir/recompiled/$(group "$pkg")" "$main" "$dir/actual/$main"
    done | xargs -r -d '\n' -n 3 -P "$jobs" bash -c 'run_program "$@"' run

    same=0 uncompiled=0 differ=0 unexpected=0
    for main in "${programs[@]}"; do
        pkg=$(package_dir "$main")
        expected_to_fail=false
        grep -qx "$variant $main" "$known" && expected_to_fail=true
        if [ -e "$dir/recompiled/$(group "$pkg").ok" ] && cmp -s "$dir/expected/$main" "$dir/actual/$main"; then
            same=$((same + 1))
            if $expected_to_fail; then
                unexpected=$((unexpected + 1))
                echo "$variant: $main: now behaves the same: take it out of $known"
            fi
            continue
        fi
        if [ ! -e "$dir/recompiled/$(group "$pkg").ok" ]; then
            uncompiled=$((uncompiled + 1))
        else
            differ=$((differ + 1))
        fi
        if $expected_to_fail; then
            echo "$variant: $main: known not to behave the same yet"
            continue
        fi
        unexpected=$((unexpected + 1))
        if [ ! -e "$dir/recompiled/$(group "$pkg").ok" ]; then
            echo "$variant: $main: the decompiled source does not compile:"
            head -n 12 "$dir/recompiled/$(group "$pkg").log" | sed 's/^/    /'
        else
            echo "$variant: $main: behaves differently once decompiled:"
            diff "$dir/expected/$main" "$dir/actual/$main" | head -n 12 | sed 's/^/    /'
            head -n 4 "$dir/actual/$main.err" | sed 's/^/    stderr: /'
        fi
    done
    [ "$unexpected" -eq 0 ] || failed=1
    echo "programs_roundtrip: $variant: $same of ${#programs[@]} programs behave the same ($uncompiled do not compile," \
        "$differ differ); $fallbacks methods not decompiled; decompiler exit $status in $seconds s"
done
echo "work folder: $work"
exit $failed
