#!/usr/bin/env bash
# Peak resident size of tessarin with the generated large class against a tiny
# class and an empty start: `--print` to a file, and the window on the
# offscreen platform (left running for a few seconds, then stopped).
# Usage: bench/memory.sh [build-dir]   (default build-c-bench)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build-c-bench}")
tessarin=$build/bin/tessarin
out=$build/memory
mkdir -p "$out"
"$build/bench/tessarin_write_large" "$out/Large.class"
tiny=tests/fixtures/Simple.class
echo "Large.class: $(stat -c %s "$out/Large.class") bytes; $tiny: $(stat -c %s "$tiny") bytes"

peak() {  # peak RSS in KiB of the command
  /usr/bin/time -f '%M' -o "$out/rss" "$@" >/dev/null 2>&1 || true
  tail -n 1 "$out/rss"
}
# The window's high-water mark, read from /proc once it has had time to open and paint.
window() {
  QT_QPA_PLATFORM=offscreen "$tessarin" "$@" >/dev/null 2>&1 &
  local pid=$!
  sleep "${WINDOW_SECONDS:-3}"
  awk '/^VmHWM/ { print $2 }' "/proc/$pid/status"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
}

printf '%-34s %8s KiB\n' "--print tiny class" "$(peak "$tessarin" --print "$tiny")"
printf '%-34s %8s KiB\n' "--print large class" "$(peak sh -c "'$tessarin' --print '$out/Large.class' >'$out/large.txt'")"
printf '%-34s %8s KiB\n' "window, empty" "$(window)"
printf '%-34s %8s KiB\n' "window, tiny class" "$(window "$tiny")"
printf '%-34s %8s KiB\n' "window, large class" "$(window "$out/Large.class")"
