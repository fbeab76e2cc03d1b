#!/usr/bin/env bash
# tessarin against the least the machine must do, on 2, 4 and 8 CPUs (those the
# machine has): tessarin and each floor pinned to the same CPU set with taskset,
# each floor on as many threads as the set has CPUs, medians of interleaved runs.
#   files   --print java.base's class files        vs  open + read of every file
#   jmod    --print java.base.jmod                  vs  inflate + CRC of every class entry
#   stored  --print java.base's classes as a stored jar (zip -0)   vs  copy + CRC of every entry
#   jars    --find Map over every jar of /usr/share/java, one process
#                                                   vs  inflate + CRC of all their entries, shared among the threads
#   json, details   --format=json and --details against --print, java.base's files
#   RSS     peak resident size of --print over 1,000 links to one jar (commons-lang3)
# EACH=1 adds every archive of /usr/share/java and of the JDK's jmods on its own
# against its floor (3 runs each), and prints the five furthest from it.
# Prints one line a measure as it goes, then one table.
# Usage: bench/floor_sweep.sh [build-dir] [runs]   (defaults: build-c-bench, 7; TESSARIN=BIN measures another build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build-c-bench}")
runs=${2:-7}
tessarin=${TESSARIN:-$build/bin/tessarin}
read_floor=$build/bench/tessarin_read_floor
inflate_floor=$build/bench/tessarin_inflate_floor
jmod_file=${JMOD:-/usr/lib/jvm/java-17-openjdk-amd64/jmods/java.base.jmod}
jdk_bin=$(dirname "$(dirname "$jmod_file")")/bin
module=$build/jdk/java.base
if [ ! -d "$module/classes" ]; then
  rm -rf "$module"; mkdir -p "$module"
  "$jdk_bin/jmod" extract --dir "$module" "$jmod_file"
fi
mapfile -t files < <(cd "$module/classes" && find . -name '*.class' | sort)
# The same classes stored, not deflated: the cost there is per entry, not per byte.
stored=$build/jdk/java.base-stored.jar
[ -s "$stored" ] || (cd "$module/classes" && zip -q -0 -r "$stored" . -i '*.class')
jars=(/usr/share/java/*.jar)
links=$build/links
if [ ! -e "$links/999.jar" ]; then
  mkdir -p "$links"
  for ((i = 0; i < 1000; i++)); do ln -sf /usr/share/java/commons-lang3.jar "$links/$i.jar"; done
fi
mapfile -t link_jars < <(printf '%s\n' "$links"/*.jar | sort -V)

ms() {  # ms of wall time of one run of the command
  local start=$EPOCHREALTIME
  "$@" >/dev/null 2>&1 || true
  local end=$EPOCHREALTIME
  echo $(( (${end/./} - ${start/./}) / 1000 ))
}
median() { tr ' ' '\n' | grep -v '^$' | sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }
# pair CMD_A -- CMD_B: "median_a median_b" over interleaved runs (one warm-up each).
pair() {
  local a=() b=(); while [ "$1" != -- ]; do a+=("$1"); shift; done; shift; b=("$@")
  "${a[@]}" >/dev/null 2>&1 || true; "${b[@]}" >/dev/null 2>&1 || true
  local ta="" tb=""
  for ((i = 0; i < n_runs; i++)); do ta+="$(ms "${a[@]}") "; tb+="$(ms "${b[@]}") "; done
  echo "$(echo "$ta" | median) $(echo "$tb" | median)"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }
line() {  # line NAME A B: one measure as it is made
  printf '  %-34s %8.1f ms  against %8.1f ms  ratio %s\n' "$1" "$2" "$3" "$(ratio "$2" "$3")"
}
load() { cut -d' ' -f1-3 /proc/loadavg; }

cpus=$(nproc)
echo "machine: $cpus CPUs; runs $runs; java.base ${#files[@]} files; ${#jars[@]} jars; load at start $(load)"
table=()
for n in 2 4 8; do
  [ "$n" -le "$cpus" ] || continue
  # CPUs 1..n: CPU 0 takes most interrupts.
  set=$([ "$cpus" -gt "$n" ] && echo "1-$n" || echo "0-$((n - 1))")
  pin=(taskset -c "$set")
  n_runs=$runs
  echo "$n CPUs (taskset -c $set), load $(load):"
  read -r t f < <(cd "$module/classes" && pair "${pin[@]}" "$tessarin" --print "${files[@]}" -- \
                                               "${pin[@]}" "$read_floor" -j "$n" "${files[@]}")
  line "files --print / open+read" "$t" "$f"; r_files=$(ratio "$t" "$f")
  read -r t f < <(pair "${pin[@]}" "$tessarin" --print "$jmod_file" -- "${pin[@]}" "$inflate_floor" "$n" "$jmod_file")
  line "jmod --print / inflate+CRC" "$t" "$f"; r_jmod=$(ratio "$t" "$f")
  read -r t f < <(pair "${pin[@]}" "$tessarin" --print "$stored" -- "${pin[@]}" "$inflate_floor" "$n" "$stored")
  line "stored jar --print / copy+CRC" "$t" "$f"; r_stored=$(ratio "$t" "$f")
  read -r t f < <(pair "${pin[@]}" "$tessarin" --find Map "${jars[@]}" -- "${pin[@]}" "$inflate_floor" "$n" "${jars[@]}")
  line "${#jars[@]} jars --find / inflate+CRC" "$t" "$f"; r_jars=$(ratio "$t" "$f")
  read -r t f < <(cd "$module/classes" && pair "${pin[@]}" "$tessarin" --print --format=json "${files[@]}" -- \
                                               "${pin[@]}" "$tessarin" --print "${files[@]}")
  line "files --format=json / --print" "$t" "$f"; r_json=$(ratio "$t" "$f")
  read -r t f < <(cd "$module/classes" && pair "${pin[@]}" "$tessarin" --print --details "${files[@]}" -- \
                                               "${pin[@]}" "$tessarin" --print "${files[@]}")
  line "files --details / --print" "$t" "$f"; r_details=$(ratio "$t" "$f")
  /usr/bin/time -f '%M' -o "$build/rss" "${pin[@]}" "$tessarin" --print "${link_jars[@]}" >/dev/null 2>&1 || true
  rss=$(awk 'END { printf "%.1f", $1 / 1024 }' "$build/rss")
  echo "  peak RSS --print over 1,000 jars   $rss MiB"
  worst="-"
  if [ "${EACH:-0}" = 1 ]; then
    n_runs=3
    each=""
    for archive in $(realpath /usr/share/java/*.jar "$(dirname "$jmod_file")"/*.jmod | sort -u); do
      read -r t f < <(pair "${pin[@]}" "$tessarin" --print "$archive" -- "${pin[@]}" "$inflate_floor" "$n" "$archive")
      each+="$(ratio "$t" "$f") $(basename "$archive") ${t}/${f}ms"$'\n'
    done
    echo "  furthest archives from their floor (ratio, archive, tessarin/floor):"
    printf '%s' "$each" | sort -rn | head -n 5 | sed 's/^/    /'
    worst=$(printf '%s' "$each" | sort -rn | head -n 1 | cut -d' ' -f1-2)
  fi
  table+=("| $n ($set) | $r_files | $r_jmod | $r_stored | $r_jars | $r_json | $r_details | $rss | $worst |")
done
echo "load at end $(load)"
echo
echo "| CPUs (set) | files / open+read | jmod / inflate+CRC | stored jar / copy+CRC | ${#jars[@]} jars --find / inflate+CRC | json / print | details / print | RSS 1,000 jars MiB | furthest archive (EACH=1) |"
echo "|---|---|---|---|---|---|---|---|---|"
printf '%s\n' "${table[@]}"
echo "(targets: every ratio <= 1.5; RSS <= 64 MiB)"
