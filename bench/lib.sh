# What the bench scripts share; sourced by them, not run.

# The median of the numbers on standard input (separated by blanks or lines); between two
# middle numbers, the whole number below their mean.
median() { tr ' ' '\n' | grep -v '^$' | sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : int((a[NR/2]+a[NR/2+1])/2)}'; }

# java_base_classes BUILD JMOD: the folder of JMOD's class files, extracted under BUILD/jdk once.
java_base_classes() {
  local module=$1/jdk/java.base jdk_bin
  jdk_bin=$(dirname "$(dirname "$2")")/bin
  if [ ! -d "$module/classes" ]; then
    rm -rf "$module"
    mkdir -p "$module"
    "$jdk_bin/jmod" extract --dir "$module" "$2" >&2
  fi
  echo "$module/classes"
}

# time_interleaved RUNS NAME...: runs each run_NAME once to warm the page cache, then RUNS
# rounds of all of them in turn, adding each wall time in ms to times[NAME] (declare -A times first).
time_interleaved() {
  local runs=$1 i name start end
  shift
  for name in "$@"; do "run_$name"; done
  for ((i = 0; i < runs; i++)); do
    for name in "$@"; do
      start=$EPOCHREALTIME
      "run_$name"
      end=$EPOCHREALTIME
      times[$name]+="$(( (${end/./} - ${start/./}) / 1000 )) "
    done
  done
}
