#!/usr/bin/env bash
# Times `tessarin --print`, `--print --details` and `--print --format=json` over
# every class of the JDK's java.base module, once over its class files and once
# over the jmod itself. Each is one process, run interleaved in the same session;
# the figure is the median wall time of RUNS runs, and the ratio to --print of
# the same run is what the target holds to (at most 1.5).
# Usage: bench/details_jdk.sh [build-dir] [runs]   (defaults: build-c-bench, 7)
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/lib.sh
build=$(realpath "${1:-build-c-bench}")
runs=${2:-7}
jmod_file=${JMOD:-/usr/lib/jvm/java-17-openjdk-amd64/jmods/java.base.jmod}

tessarin=$build/bin/tessarin
[ -x "$tessarin" ] || { echo "details_jdk.sh: $tessarin missing" >&2; exit 1; }

classes=$(java_base_classes "$build" "$jmod_file")
cd "$classes"
mapfile -t files < <(find . -name '*.class' | sort)
echo "java.base: ${#files[@]} class files; nproc $(nproc); runs $runs"

modes=(print details json)
declare -A args=([print]="" [details]="--details" [json]="--format=json")

for source in files jmod; do
  declare -A times=()
  for ((i = 0; i <= runs; i++)); do
    for mode in "${modes[@]}"; do
      start=$EPOCHREALTIME
      if [ "$source" = files ]; then
        "$tessarin" --print ${args[$mode]} "${files[@]}" >/dev/null || true
      else
        "$tessarin" --print ${args[$mode]} "$jmod_file" >/dev/null || true
      fi
      end=$EPOCHREALTIME
      # The first round warms the page cache and is not counted.
      [ "$i" -eq 0 ] || times[$mode]+="$(( (${end/./} - ${start/./}) / 1000 )) "
    done
  done
  declare -A med=()
  for mode in "${modes[@]}"; do
    med[$mode]=$(echo "${times[$mode]}" | median)
    printf '%-5s %-8s median %6s ms   (runs: %s)\n' "$source" "$mode" "${med[$mode]}" "${times[$mode]}"
  done
  awk -v p="${med[print]}" -v d="${med[details]}" -v j="${med[json]}" -v s="$source" \
    'BEGIN { printf "%-5s --details / --print = %.2f   --format=json / --print = %.2f\n", s, d / p, j / p }'
done
