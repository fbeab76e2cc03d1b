#!/usr/bin/env bash
# Builds the class-file fuzzer with clang and runs it for a bounded time; fails on
# any finding. Usage: scripts/fuzz.sh [seconds]   (default 120, or FUZZ_SECONDS)
# The reproducer of a finding is left in $BUILD_DIR/artifacts/; once the bug is
# fixed, copy it to tests/regression/fixtures/ under a name that says what it does.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-${FUZZ_SECONDS:-120}}
build=${BUILD_DIR:-build-c-fuzz}

scripts/deps.sh build fuzz
werror=OFF
[ "${CI:-}" = true ] && werror=ON
CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSARIN_BUILD_TESTS=OFF \
  -DTESSARIN_BUILD_FUZZ=ON -DTESSARIN_SANITIZE=address,undefined -DTESSARIN_WERROR=$werror >/dev/null
cmake --build "$build" --target tessarin_fuzz

fuzzer=$build/fuzz/tessarin_fuzz
corpus=$build/corpus
artifacts=$build/artifacts
# A finding from an earlier run was reported then; this run looks afresh.
rm -rf "$artifacts"
mkdir -p "$corpus" "$artifacts"

# The seeds are the test fixtures, linked (not copied) into a directory of class
# files only; they are only read, new inputs go to the working corpus.
seeds=$build/seeds
rm -rf "$seeds"
mkdir -p "$seeds"
for file in tests/fixtures/*.class tests/regression/fixtures/*; do
  if [ -f "$file" ]; then ln -s "$PWD/$file" "$seeds/$(basename "$file")"; fi
done

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:allocator_may_return_null=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}

# Earlier findings must stay fixed before new ones are looked for.
if [ -d tests/regression/fixtures ] && [ -n "$(ls -A tests/regression/fixtures)" ]; then
  "$fuzzer" tests/regression/fixtures/* >"$build/regression.log" 2>&1 ||
    { cat "$build/regression.log"; echo "fuzz.sh: a regression fixture fails again" >&2; exit 1; }
fi

# -timeout catches hangs, -rss_limit_mb runaway allocation; both count as findings.
status=0
"$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 \
  -dict=fuzz/classfile.dict -artifact_prefix="$artifacts/" "$corpus" "$seeds" \
  >"$build/fuzz.log" 2>&1 || status=$?
tail -n 25 "$build/fuzz.log"
if [ $status -ne 0 ] || [ -n "$(ls -A "$artifacts")" ]; then
  echo "fuzz.sh: finding(s) in $artifacts (log: $build/fuzz.log)" >&2
  exit 1
fi
echo "fuzz.sh: no findings in ${seconds} s"
