#!/usr/bin/env bash
# Measures decompilers side by side and writes one table:
#   - the programs (tests/decompiler/programs, programs8 compiled for Java 8, and programs21 where a
#     JDK 21 or later is found) that behave the same once decompiled and compiled again, compiled
#     with and without -g;
#   - of the top-level classes of real jars, the units that compile alone against the jar and its
#     dependencies with no method given up on, and of those the ones whose declarations
#     (javap -p, the compiler's own members aside) are the original's;
#   - each decompiler's wall time over each jar (guava's is the one to compare).
#
#   bench/decompile_compare.sh [--work DIR] [--table FILE] [--jars "A.jar B.jar"] NAME='COMMAND' ...
#
# COMMAND is one decompiler run: {out} is replaced by the output folder, {jar} by the jar to
# decompile, {classes} by a folder of classes (for the corpus), e.g.
#   bench/decompile_compare.sh tessarin='build/bin/tessarin --source --output-dir {out} {jar}' \
#                              procyon='procyon -o {out} -jar {jar}'
# Needs JDK 17 (Debian's openjdk-17-jdk); the jars are Debian's (libguava-java, libasm-java,
# libcommons-lang3-java, libcommons-io-java, libcommons-collections3-java, libjsr305-java,
# liberror-prone-java).
set -uo pipefail
cd "$(dirname "$0")/.."
root=$PWD

work=/tmp/decompile-compare table="" jars=""
while [ $# -gt 0 ]; do
    case $1 in
        --work) work=$2; shift 2 ;;
        --table) table=$2; shift 2 ;;
        --jars) jars=$2; shift 2 ;;
        *) break ;;
    esac
done
[ $# -gt 0 ] || { sed -n '2,/^set /p' "$0" | sed '$d; s/^# \{0,1\}//' >&2; exit 2; }
[ -n "$table" ] || table=$work/table.md

jdk=/usr/lib/jvm/java-17-openjdk-amd64
[ -x "$jdk/bin/javac" ] || { echo "decompile_compare: no JDK 17 at $jdk" >&2; exit 1; }
jdk21=""
for release in /usr/lib/jvm/*/release; do
    feature=$(sed -n 's/^JAVA_VERSION="\([0-9]*\).*/\1/p' "$release")
    [ -n "$feature" ] && [ "$feature" -ge 21 ] && [ -x "$(dirname "$release")/bin/javac" ] &&
        { jdk21=$(dirname "$release"); break; }
done

share=/usr/share/java
if [ -z "$jars" ]; then
    for j in commons-lang3 commons-io guava asm asm-tree asm-analysis asm-commons asm-util commons-collections3; do
        [ -f "$share/$j.jar" ] && jars+=" $share/$j.jar"
    done
fi
# What the jars' classes refer to: the jars themselves and the annotations guava is built with.
deps=""
for j in $jars "$share/jsr305.jar" "$share/error_prone_annotations.jar"; do
    [ -f "$j" ] && deps+=${deps:+:}$j
done

rm -rf "$work" && mkdir -p "$work" || exit 1
seconds_since() { awk -v a="$1" -v b="$(date +%s%N)" 'BEGIN { printf "%.2f", (b - a) / 1e9 }'; }
# "14 of 48" from the round trip's summary line of one variant.
behaving() { sed -n "s/^programs_roundtrip: $1: \([0-9]* of [0-9]*\) programs.*/\1/p" "$2"; }

rows=() details=() guava_times=()
for spec in "$@"; do
    name=${spec%%=*}
    read -r -a command <<<"${spec#*=}"
    dir=$work/$name
    mkdir -p "$dir"
    echo "== $name: programs" >&2
    bash tests/decompiler/programs_roundtrip.sh --jdk "$jdk" --work "$dir/corpus" tests/decompiler/programs \
        "${command[@]}" >"$dir/corpus.log" 2>&1
    c17="$(behaving plain "$dir/corpus.log") / $(behaving g "$dir/corpus.log")"
    bash tests/decompiler/programs_roundtrip.sh --jdk "$jdk" --variants "r8 r8g" --work "$dir/corpus8" \
        tests/decompiler/programs8 "${command[@]}" >"$dir/corpus8.log" 2>&1
    c8="$(behaving r8 "$dir/corpus8.log") / $(behaving r8g "$dir/corpus8.log")"
    c21="no JDK 21"
    if [ -n "$jdk21" ]; then
        bash tests/decompiler/programs_roundtrip.sh --jdk "$jdk21" --work "$dir/corpus21" tests/decompiler/programs21 \
            "${command[@]}" >"$dir/corpus21.log" 2>&1
        c21="$(behaving plain "$dir/corpus21.log") / $(behaving g "$dir/corpus21.log")"
    fi

    units=0 fallback=0 compiled=0 same=0
    for j in $jars; do
        base=$(basename "$j" .jar)
        echo "== $name: $base" >&2
        out=$dir/jars/$base
        mkdir -p "$out"
        args=()
        for a in "${command[@]}"; do a=${a//\{out\}/$out}; args+=("${a//\{jar\}/$j}"); done
        start=$(date +%s%N)
        "${args[@]}" >"$dir/$base.out" 2>"$dir/$base.err"
        status=$?
        t=$(seconds_since "$start")
        if [ "$base" = guava ]; then
            # The time to compare: the best of three runs, each into a fresh folder.
            guava_time=$t
            for again in 2 3; do
                rm -rf "$out.again" && mkdir -p "$out.again"
                args=()
                for a in "${command[@]}"; do a=${a//\{out\}/$out.again}; args+=("${a//\{jar\}/$j}"); done
                start=$(date +%s%N)
                "${args[@]}" >/dev/null 2>&1
                guava_time=$(awk -v a="$guava_time" -v b="$(seconds_since "$start")" 'BEGIN { print (b < a ? b : a) }')
            done
            rm -rf "$out.again"
        fi
        counts=$("$jdk/bin/java" bench/CompileEach.java "$j" "$deps" "$out" "$dir/compile-$base" "$dir/$base.report")
        read -r _ u _ m _ f _ c _ s <<<"$counts"
        units=$((units + u)) fallback=$((fallback + f)) compiled=$((compiled + c)) same=$((same + s))
        details+=("| $name | $base | $u | $m | $f | $c | $s | $t | $status |")
    done
    pct() { awk -v a="$1" -v b="$2" 'BEGIN { if (b == 0) print "-"; else printf "%.1f%%", 100 * a / b }'; }
    rows+=("| $name | $c17 | $c8 | $c21 | $units | $(pct "$compiled" "$units") ($compiled) | $(pct "$same" "$compiled") ($same) | ${guava_time:--} s |")
    [ -n "${guava_time:-}" ] && guava_times+=("$name $guava_time")
    unset guava_time
done

{
    echo "Run $(date -u '+%Y-%m-%d %H:%M UTC') on $(nproc) CPUs, load $(cut -d' ' -f1-3 /proc/loadavg)."
    echo
    echo "| decompiler | programs behaving the same (plain / -g) | Java 8 programs (--release 8, plain / -g) | Java 21 programs (plain / -g) | top-level units | compile alone, no fallback | of those, same declarations | guava wall time (best of 3) |"
    echo "|---|---|---|---|---|---|---|---|"
    printf '%s\n' "${rows[@]}"
    echo
    echo "| decompiler | jar | units | missing | with fallback | compile alone | same declarations | wall time (s) | exit |"
    echo "|---|---|---|---|---|---|---|---|---|"
    printf '%s\n' "${details[@]}"
    if [ ${#guava_times[@]} -gt 1 ]; then
        echo
        read -r first first_time <<<"${guava_times[0]}"
        for entry in "${guava_times[@]:1}"; do
            read -r other other_time <<<"$entry"
            awk -v a="$first" -v t="$first_time" -v b="$other" -v u="$other_time" \
                'BEGIN { if (t > 0) printf "Over guava, %s takes %.1f times as long as %s.\n", b, u / t, a }'
        done
    fi
} >"$table"
cat "$table"
