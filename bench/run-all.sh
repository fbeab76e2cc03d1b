#!/usr/bin/env bash
# Every benchmark of bench/README.md in one run, each figure printed beside its
# target (as ratios from the same run where a target is a ratio), so that anyone
# can check the README's claims on their own machine. Builds the benchmarks first.
# Usage: bench/run-all.sh [build-dir] [runs]   (defaults: build-c-bench, 7)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-c-bench}
runs=${2:-7}

scripts/deps.sh build bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSARIN_BUILD_TESTS=OFF \
  -DTESSARIN_BUILD_BENCH=ON >/dev/null
cmake --build "$build" >/dev/null
build=$(realpath "$build")

section() { printf '\n== %s   (target: %s)\n' "$1" "$2"; }

section "against the machine's floors on 2, 4 and 8 CPUs, one table" "every ratio <= 1.5; RSS <= 64 MiB"
bench/floor_sweep.sh "$build" "$runs"

section "decode throughput and signature rate" "decode >= 500 MB/s; signatures >= 2 M/s"
"$build/bench/tessarin_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true 2>/dev/null |
  grep -E 'median|Benchmark'
section "view refresh and sort, offscreen" "OnUpdate 60,000 < 300 ms; 10x members <= 12x; sort < 150 ms"
QT_QPA_PLATFORM=offscreen "$build/bench/tessarin_view_bench" "$runs"
section "--print over java.base against javap -p" "tessarin / floor <= 1.5 (one thread against one)"
bench/print_jdk.sh "$build" "$runs"
section "--print --code over java.base against javap -c -p" "javap / tessarin >= 30"
CODE=1 bench/print_jdk.sh "$build" "$runs"
section "--print --verbose over java.base against javap -v -p" "javap / tessarin >= 30"
VERBOSE=1 bench/print_jdk.sh "$build" "$runs"
if [ -x bench/details_jdk.sh ]; then
  section "--print --details and --format=json against --print" "<= 1.5"
  bench/details_jdk.sh "$build" "$runs"
fi
section "the find modes over java.base.jmod and Debian's jars" "jmod under 0.3 s; all jars a few seconds"
bench/find_jdk.sh "$build" "$runs"
section "the machine's limit: every core, no wasted system calls, a light start" "as listed"
bench/machine_limit.sh "$build" "$runs"
section "start-up to the first paint" "none (a figure to watch)"
bench/startup.sh "$build" "$runs"
section "peak resident size" "see docs/bounds.md"
bench/memory.sh "$build"
