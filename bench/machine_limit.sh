#!/usr/bin/env bash
# The figures of the "closer to the machine's limit" targets, each beside the
# floor program measured in the same run on the same files and threads:
#   plain files  --print over java.base's class files   vs  read floor on as many threads
#   archives     --print java.base.jmod, largest jar     vs  inflate + CRC floor on as many threads
#   fixed cost   --print of one small class             vs  cat of it
#   threads      readers started with one CPU allowed   (must be none)
# Medians of RUNS runs, interleaved. Usage: bench/machine_limit.sh [build-dir] [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build-c-bench}")
# ONE_CPU=N: the CPU of the one-CPU figures (0 unless told; on a shared machine, one nobody else uses).
pin_one=${ONE_CPU:-0}
runs=${2:-9}
tessarin=$build/bin/tessarin
jmod_file=${JMOD:-/usr/lib/jvm/java-17-openjdk-amd64/jmods/java.base.jmod}
jdk_bin=$(dirname "$(dirname "$jmod_file")")/bin
module=$build/jdk/java.base
if [ ! -d "$module/classes" ]; then
  rm -rf "$module"; mkdir -p "$module"
  "$jdk_bin/jmod" extract --dir "$module" "$jmod_file"
fi
mapfile -t files < <(cd "$module/classes" && find . -name '*.class' | sort)
# The readers tessarin starts for a run, shared by all its sources: one CPU for
# the writer, at most eight.
cpus=$(nproc)
readers=$(( cpus - 1 < 8 ? cpus - 1 : 8 ))
[ "$readers" -ge 1 ] || readers=1
entry_readers=$readers
largest_jar=$(ls -S /usr/share/java/*.jar /usr/share/maven-repo/*/*/*/*.jar 2>/dev/null | head -n 1 || true)

# ms of wall time, and of CPU (user + system), of one run of the command.
clock() {
  local start=$EPOCHREALTIME
  "$@" >/dev/null 2>&1 || true
  local end=$EPOCHREALTIME
  echo $(( (${end/./} - ${start/./}) / 1000 ))
}
cpu_us() { /usr/bin/time -f '%U %S' -o "$build/cpu" "$@" >/dev/null 2>&1 || true; awk '{printf "%d", ($1 + $2) * 1e6}' "$build/cpu"; }
median() { tr ' ' '\n' | grep -v '^$' | sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }
# pair NAME TARGET CMD_A -- CMD_B: medians of A and B over interleaved runs, and A / B.
pair() {
  local name=$1 target=$2; shift 2
  local a=() b=(); while [ "$1" != -- ]; do a+=("$1"); shift; done; shift; b=("$@")
  "${a[@]}" >/dev/null 2>&1 || true; "${b[@]}" >/dev/null 2>&1 || true
  local ta="" tb=""
  for ((i = 0; i < runs; i++)); do ta+="$(clock "${a[@]}") "; tb+="$(clock "${b[@]}") "; done
  local ma mb; ma=$(echo "$ta" | median); mb=$(echo "$tb" | median)
  awk -v n="$name" -v a="$ma" -v b="$mb" -v t="$target" \
    'BEGIN { printf "%-44s %7.1f ms  floor %7.1f ms  ratio %.2f   target %s\n", n, a, b, (b > 0 ? a / b : 0), t }'
}
# The same for a command run many times in a row, for what takes about a millisecond.
repeat() { local n=$1; shift; for ((k = 0; k < n; k++)); do "$@"; done; }

echo "machine: $cpus CPUs; readers $readers of files, $entry_readers of entries; runs $runs; java.base ${#files[@]} files"
(cd "$module/classes" && pair "plain files: --print java.base" "<= 1.5" \
  "$tessarin" --print "${files[@]}" -- "$build/bench/tessarin_read_floor" -j "$readers" "${files[@]}")
# CPU per file, with the floor's on as many threads and on one, for what the
# kernel's part of reading a file costs here when many threads read at once.
cpu_median() { for ((i = 0; i < runs; i++)); do cpu_us "$@"; echo; done | median; }
per_file=$(cd "$module/classes" && cpu_median "$tessarin" --print "${files[@]}")
one_cpu=$(cd "$module/classes" && cpu_median taskset -c "$pin_one" "$tessarin" --print "${files[@]}")
floor_cpu=$(cd "$module/classes" && cpu_median "$build/bench/tessarin_read_floor" -j "$readers" "${files[@]}")
floor_one=$(cd "$module/classes" && cpu_median "$build/bench/tessarin_read_floor" -j 1 "${files[@]}")
awk -v c="$per_file" -v o="$one_cpu" -v f="$floor_cpu" -v g="$floor_one" -v n="${#files[@]}" -v r="$readers" 'BEGIN {
  printf "%-44s %7.1f us CPU per file  floor %5.1f us  target <= 12\n", "plain files: CPU, " r " readers", c / n, f / n
  printf "%-44s %7.1f us CPU per file  floor %5.1f us\n", "plain files: CPU, one CPU", o / n, g / n }'
pair "archives: --print java.base.jmod" "<= 2" \
  "$tessarin" --print "$jmod_file" -- "$build/bench/tessarin_inflate_floor" "$(( entry_readers + 1 ))" "$jmod_file"
if [ -n "$largest_jar" ]; then
  pair "archives: --print $(basename "$largest_jar")" "<= 2" \
    "$tessarin" --print "$largest_jar" -- "$build/bench/tessarin_inflate_floor" "$(( entry_readers + 1 ))" "$largest_jar"
fi
void=$module/classes/java/lang/Void.class
pair "fixed cost: 200 x --print Void.class" "<= 1.5" repeat 200 "$tessarin" --print "$void" -- repeat 200 cat "$void"
threads=$(cd "$module/classes" && taskset -c "$pin_one" strace -f -qq -e trace=clone,clone3 "$tessarin" --print "${files[@]}" 2>&1 >/dev/null | grep -c clone || true)
printf '%-44s %7s threads started                target 0\n' "threads: --print java.base on one CPU" "$threads"
