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
# SETS="13-14 11-14 7-14" pins to those CPU sets instead of 1-2, 1-4 and 1-8 (on a shared
# machine, the CPUs nobody else uses); BEFORE=BIN adds that build's ratios, measured in the
# same runs, interleaved, beside the floors and the same --print.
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
# interleaved CMD_A -- CMD_B [-- CMD_C ...]: each command's median ms over interleaved runs
# (one warm-up each), on one line.
interleaved() {
  local cmds=() cmd="" word
  for word in "$@"; do
    if [ "$word" = -- ]; then cmds+=("$cmd"); cmd=""; else cmd+="$(printf '%q ' "$word")"; fi
  done
  cmds+=("$cmd")
  local times=() k
  for k in "${!cmds[@]}"; do eval "${cmds[$k]}" >/dev/null 2>&1 || true; times[k]=""; done
  for ((i = 0; i < n_runs; i++)); do
    for k in "${!cmds[@]}"; do times[k]+="$(eval "ms ${cmds[$k]}") "; done
  done
  local out=""
  for k in "${!cmds[@]}"; do out+="$(echo "${times[$k]}" | median) "; done
  echo "$out"
}
# cell NAME TESSARIN_ARGS... -- OTHER_CMD...: tessarin (and BEFORE's) against the other command
# in the same runs; sets r (and rb, BEFORE's ratio).
cell() {
  local name=$1; shift
  local args=(); while [ "$1" != -- ]; do args+=("$1"); shift; done; shift
  local t f b=""
  if [ -n "${BEFORE:-}" ]; then
    read -r t f b < <(interleaved "${pin[@]}" "$tessarin" "${args[@]}" -- "$@" -- "${pin[@]}" "$BEFORE" "${args[@]}")
  else
    read -r t f < <(interleaved "${pin[@]}" "$tessarin" "${args[@]}" -- "$@")
  fi
  line "$name" "$t" "$f"; r=$(ratio "$t" "$f")
  [ -z "$b" ] || { line "  before: $name" "$b" "$f"; rb=$(ratio "$b" "$f"); }
}
# against_print NAME OPTION: --print OPTION against --print over java.base's files, and BEFORE's
# against its own --print, all interleaved; sets r and rb.
against_print() {
  local t f b="" bf=""
  if [ -n "${BEFORE:-}" ]; then
    read -r t f b bf < <(cd "$module/classes" && interleaved "${pin[@]}" "$tessarin" --print "$2" "${files[@]}" -- \
      "${pin[@]}" "$tessarin" --print "${files[@]}" -- "${pin[@]}" "$BEFORE" --print "$2" "${files[@]}" -- \
      "${pin[@]}" "$BEFORE" --print "${files[@]}")
  else
    read -r t f < <(cd "$module/classes" && interleaved "${pin[@]}" "$tessarin" --print "$2" "${files[@]}" -- \
      "${pin[@]}" "$tessarin" --print "${files[@]}")
  fi
  line "$1" "$t" "$f"; r=$(ratio "$t" "$f")
  [ -z "$b" ] || { line "  before: $1" "$b" "$bf"; rb=$(ratio "$b" "$bf"); }
}
rss_of() {  # peak RSS in MiB of BIN --print over the 1,000 links
  /usr/bin/time -f '%M' -o "$build/rss" "${pin[@]}" "$1" --print "${link_jars[@]}" >/dev/null 2>&1 || true
  awk 'END { printf "%.1f", $1 / 1024 }' "$build/rss"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }
line() {  # line NAME A B: one measure as it is made
  printf '  %-34s %8.1f ms  against %8.1f ms  ratio %s\n' "$1" "$2" "$3" "$(ratio "$2" "$3")"
}
load() { cut -d' ' -f1-3 /proc/loadavg; }

count_cpus() {  # count_cpus 7-14,3: how many CPUs the list names
  local n=0 part; IFS=, read -ra parts <<<"$1"
  for part in "${parts[@]}"; do
    if [[ $part == *-* ]]; then n=$((n + ${part#*-} - ${part%-*} + 1)); else n=$((n + 1)); fi
  done
  echo "$n"
}
cpus=$(nproc)
if [ -z "${SETS:-}" ]; then
  # CPUs 1..n: CPU 0 takes most interrupts.
  SETS=""
  for n in 2 4 8; do
    [ "$n" -le "$cpus" ] || continue
    SETS+="$([ "$cpus" -gt "$n" ] && echo "1-$n" || echo "0-$((n - 1))") "
  done
fi
echo "machine: $cpus CPUs; runs $runs; java.base ${#files[@]} files; ${#jars[@]} jars; load at start $(load)"
table=()
for set in $SETS; do
  n=$(count_cpus "$set")
  pin=(taskset -c "$set")
  n_runs=$runs
  echo "$n CPUs (taskset -c $set), load $(load):"
  rb=-
  cd "$module/classes"
  cell "files --print / open+read" --print "${files[@]}" -- "${pin[@]}" "$read_floor" -j "$n" "${files[@]}"
  cd "$OLDPWD"
  r_files=$r; b_files=$rb
  cell "jmod --print / inflate+CRC" --print "$jmod_file" -- "${pin[@]}" "$inflate_floor" "$n" "$jmod_file"
  r_jmod=$r; b_jmod=$rb
  cell "stored jar --print / copy+CRC" --print "$stored" -- "${pin[@]}" "$inflate_floor" "$n" "$stored"
  r_stored=$r; b_stored=$rb
  cell "${#jars[@]} jars --find / inflate+CRC" --find Map "${jars[@]}" -- "${pin[@]}" "$inflate_floor" "$n" "${jars[@]}"
  r_jars=$r; b_jars=$rb
  against_print "files --format=json / --print" --format=json
  r_json=$r; b_json=$rb
  against_print "files --details / --print" --details
  r_details=$r; b_details=$rb
  rss=$(rss_of "$tessarin")
  echo "  peak RSS --print over 1,000 jars   $rss MiB"
  if [ -n "${BEFORE:-}" ]; then
    b_rss=$(rss_of "$BEFORE")
    echo "  before: peak RSS                   $b_rss MiB"
  fi
  worst="-"
  if [ "${EACH:-0}" = 1 ]; then
    n_runs=3
    each=""
    for archive in $(realpath /usr/share/java/*.jar "$(dirname "$jmod_file")"/*.jmod | sort -u); do
      read -r t f < <(interleaved "${pin[@]}" "$tessarin" --print "$archive" -- "${pin[@]}" "$inflate_floor" "$n" "$archive")
      each+="$(ratio "$t" "$f") $(basename "$archive") ${t}/${f}ms"$'\n'
    done
    echo "  furthest archives from their floor (ratio, archive, tessarin/floor):"
    printf '%s' "$each" | sort -rn | head -n 5 | sed 's/^/    /'
    worst=$(printf '%s' "$each" | sort -rn | head -n 1 | cut -d' ' -f1-2)
  fi
  [ -z "${BEFORE:-}" ] ||
    table+=("| before $n ($set) | $b_files | $b_jmod | $b_stored | $b_jars | $b_json | $b_details | $b_rss | - |")
  table+=("| $n ($set) | $r_files | $r_jmod | $r_stored | $r_jars | $r_json | $r_details | $rss | $worst |")
done
echo "load at end $(load)"
echo
echo "| CPUs (set) | files / open+read | jmod / inflate+CRC | stored jar / copy+CRC | ${#jars[@]} jars --find / inflate+CRC | json / print | details / print | RSS 1,000 jars MiB | furthest archive (EACH=1) |"
echo "|---|---|---|---|---|---|---|---|---|"
printf '%s\n' "${table[@]}"
echo "(targets: every ratio <= 1.5; RSS <= 64 MiB)"
