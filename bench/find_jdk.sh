#!/usr/bin/env bash
# Times the three find modes over the JDK's java.base.jmod and over every jar of
# /usr/share/java (Debian's Java library packages) in one process each; the
# figure is the median wall time of RUNS runs, after one that warms the page cache.
# Usage: bench/find_jdk.sh [build-dir] [runs]   (defaults: build-c-bench, 7)
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/lib.sh
build=$(realpath "${1:-build-c-bench}")
runs=${2:-7}
tessarin=$build/bin/tessarin
jmod_file=${JMOD:-/usr/lib/jvm/java-17-openjdk-amd64/jmods/java.base.jmod}
mapfile -t jars < <(ls /usr/share/java/*.jar 2>/dev/null || true)

# time_of NAME ARGS...: the median in ms, and the number of lines found.
time_of() {
  local name=$1; shift
  "$tessarin" "$@" >/dev/null 2>&1 || true
  local times="" start end
  for ((i = 0; i < runs; i++)); do
    start=$EPOCHREALTIME
    "$tessarin" "$@" >/dev/null 2>&1 || true
    end=$EPOCHREALTIME
    times+="$(( (${end/./} - ${start/./}) / 1000 )) "
  done
  local lines; lines=$("$tessarin" "$@" 2>/dev/null | wc -l || true)
  printf '%-48s median %5s ms  %7s lines   (runs: %s)\n' "$name" "$(echo "$times" | median)" "$lines" "$times"
}

echo "nproc $(nproc); runs $runs"
time_of "--find Map java.base.jmod" --find Map "$jmod_file"
time_of "--find-string http java.base.jmod" --find-string http "$jmod_file"
time_of "--find-refs java.util.Map java.base.jmod" --find-refs java.util.Map "$jmod_file"
if [ ${#jars[@]} -gt 0 ]; then
  time_of "--find Map, ${#jars[@]} jars of /usr/share/java" --find Map "${jars[@]}"
  time_of "--find-refs java.util.Map, the same jars" --find-refs java.util.Map "${jars[@]}"
fi
