#!/usr/bin/env bash
# Start-up time, from process start to the member list painted, on the offscreen
# platform: empty, with a tiny class and with the generated large class.
# Median of RUNS runs. Usage: bench/startup.sh [build-dir] [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build-c-bench}")
runs=${2:-9}
harness=$build/bench/tessarin_startup_bench
out=$build/startup
mkdir -p "$out"
"$build/bench/tessarin_write_large" "$out/Large.class"
# Settings and the recent-file list go to a folder of their own.
export XDG_CONFIG_HOME=$out/config XDG_RUNTIME_DIR=$out/runtime QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }
measure() {
  for ((i = 0; i < runs; i++)); do
    "$harness" "${EPOCHREALTIME/./}" "$@" 2>/dev/null
  done | median
}
"$harness" "${EPOCHREALTIME/./}" >/dev/null 2>&1  # warm the page cache
echo "start to first paint, median of $runs runs (ms), platform $QT_QPA_PLATFORM, nproc $(nproc)"
printf '%-22s %8s\n' "empty" "$(measure)"
printf '%-22s %8s\n' "Simple.class" "$(measure tests/fixtures/Simple.class)"
printf '%-22s %8s\n' "large class" "$(measure "$out/Large.class")"
