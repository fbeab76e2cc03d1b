#!/usr/bin/env bash
# Times `tessarin --print` over every class file of the JDK's java.base module
# against `javap -p` on the same files and against a reader that only opens and
# reads them (the floor). Each is one process over all files, run interleaved
# in the same session; the figure is the median wall time of RUNS runs.
# Usage: bench/print_jdk.sh [build-dir] [runs]   (defaults: build-c-bench, 7)
# CODE=1 times `tessarin --print --code` against `javap -c -p` instead;
# VERBOSE=1 times `tessarin --print --verbose` against `javap -v -p` (target: javap / tessarin >= 30).
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/lib.sh
build=$(realpath "${1:-build-c-bench}")
runs=${2:-7}
jmod_file=${JMOD:-/usr/lib/jvm/java-17-openjdk-amd64/jmods/java.base.jmod}
jdk_bin=$(dirname "$(dirname "$jmod_file")")/bin
if [ "${VERBOSE:-0}" = 1 ]; then
  tessarin_args=(--print --verbose)
  javap_args=(-v -p)
elif [ "${CODE:-0}" = 1 ]; then
  tessarin_args=(--print --code)
  javap_args=(-c -p)
else
  tessarin_args=(--print)
  javap_args=(-p)
fi

tessarin=$build/bin/tessarin
floor=$build/bench/tessarin_read_floor
for tool in "$tessarin" "$floor"; do
  [ -x "$tool" ] || { echo "print_jdk.sh: $tool missing; build with -DTESSARIN_BUILD_BENCH=ON" >&2; exit 1; }
done

classes=$(java_base_classes "$build" "$jmod_file")
cd "$classes"
mapfile -t files < <(find . -name '*.class' | sort)
bytes=$(cat "${files[@]}" | wc -c)
echo "java.base: ${#files[@]} class files, $bytes bytes; nproc $(nproc); runs $runs; tessarin ${tessarin_args[*]}, javap ${javap_args[*]}"

# Paths are relative, so all of them fit on one command line (ARG_MAX $(getconf ARG_MAX)).
status=0
"$tessarin" "${tessarin_args[@]}" "${files[@]}" >/dev/null || status=$?
[ $status -eq 0 ] || echo "note: tessarin ${tessarin_args[*]} exited with $status (some file printed with a complaint)"

names=(floor tessarin javap)
run_floor() { "$floor" "${files[@]}" >/dev/null; }
run_tessarin() { "$tessarin" "${tessarin_args[@]}" "${files[@]}" >/dev/null || true; }
run_javap() { "$jdk_bin/javap" "${javap_args[@]}" "${files[@]}" >/dev/null 2>&1 || true; }

declare -A times
time_interleaved "$runs" "${names[@]}"

declare -A med
for name in "${names[@]}"; do
  med[$name]=$(echo "${times[$name]}" | median)
  printf '%-9s median %6s ms   (runs: %s)\n' "$name" "${med[$name]}" "${times[$name]}"
done
awk -v t="${med[tessarin]}" -v f="${med[floor]}" -v j="${med[javap]}" \
  'BEGIN { printf "tessarin / floor = %.2f   javap / tessarin = %.1f\n", t / f, j / t }'
