#!/usr/bin/env bash
# Times `tessarin --diff` of JDK 17's java.base jmod against a newer JDK's
# java.base, read from its runtime image (NEWJDK/lib/modules!/java.base/) and
# from a jar of its classes (taken out with jimage), with and without --api;
# the newer jar compared with itself beside `--print` of it; and every jar of
# /usr/share/java compared with itself beside `--print` of each (one process
# per jar). Each figure is the median wall time of RUNS runs; the peak resident
# size is that of one run.
# Usage: bench/diff_jdk.sh [build-dir] [runs]   (defaults: build, 7)
#   OLD_JMOD  the old java.base (default JDK 17's jmod)
#   NEW_JDK   the newer JDK (default /usr/lib/jvm/temurin-25-jdk-amd64)
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/lib.sh
build=$(realpath "${1:-build}")
runs=${2:-7}
old=${OLD_JMOD:-/usr/lib/jvm/java-17-openjdk-amd64/jmods/java.base.jmod}
new_jdk=${NEW_JDK:-/usr/lib/jvm/temurin-25-jdk-amd64}
tessarin=$build/bin/tessarin
[ -x "$tessarin" ] || { echo "diff_jdk.sh: $tessarin missing" >&2; exit 1; }

new=$build/jdk/java.base-$(basename "$new_jdk").jar
if [ ! -f "$new" ]; then
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  "$new_jdk/bin/jimage" extract --include 'regex:/java.base/.*' --dir "$work" "$new_jdk/lib/modules"
  mkdir -p "$(dirname "$new")"
  (cd "$work/java.base" && zip -qr "$new" . -i '*.class')
fi
echo "old: $old"
echo "new: $new ($(unzip -l "$new" | tail -1 | awk '{print $2}') classes); nproc $(nproc); runs $runs"
"$tessarin" --diff "$old" "$new" | tail -1 || true
"$tessarin" --diff --api "$old" "$new" | tail -1 || true

mapfile -t jars < <(find /usr/share/java -maxdepth 1 -name '*.jar' -type f 2>/dev/null | sort)
echo "/usr/share/java: ${#jars[@]} jars"

image="$new_jdk/lib/modules!/java.base/"
names=(image diff api self print jars_self jars_print)
run_image() { "$tessarin" --diff "$old" "$image" >/dev/null || true; }
run_jars_self() { for j in "${jars[@]}"; do "$tessarin" --diff "$j" "$j" >/dev/null 2>&1 || true; done; }
run_jars_print() { for j in "${jars[@]}"; do "$tessarin" --print "$j" >/dev/null 2>&1 || true; done; }
run_diff() { "$tessarin" --diff "$old" "$new" >/dev/null || true; }
run_api() { "$tessarin" --diff --api "$old" "$new" >/dev/null || true; }
run_self() { "$tessarin" --diff "$new" "$new" >/dev/null || true; }
run_print() { "$tessarin" --print "$new" >/dev/null || true; }

declare -A times
time_interleaved "$runs" "${names[@]}"

for name in "${names[@]}"; do
  printf '%-10s median %6s ms   (runs: %s)\n' "$name" "$(echo "${times[$name]}" | median)" "${times[$name]}"
done
rss=$(mktemp)
/usr/bin/time -f '%M' -o "$rss" "$tessarin" --diff "$old" "$new" >/dev/null || true
echo "peak RSS diff: $(tail -1 "$rss") KiB"
rm -f "$rss"
