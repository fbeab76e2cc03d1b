#!/usr/bin/env bash
# Builds the fuzzers with clang and runs each for its share of a bounded time;
# fails on any finding. Usage: scripts/fuzz.sh [seconds]   (default 120, or FUZZ_SECONDS)
#   tessarin_fuzz          class files           seeds: tests/fixtures/*.class and its decl/, code/, verbose/
#   tessarin_archive_fuzz  jars and jmods        seeds: written from the fixtures
#   tessarin_image_fuzz    JDK runtime images    seeds: written from the fixtures
#   tessarin_decompiler_fuzz  class files decompiled  seeds: the class-file seeds (a short share)
# The reproducer of a finding is left in $BUILD_DIR/artifacts/NAME/; once the bug is
# fixed, copy it to tests/regression/fixtures/NAME/ under a name that says what it
# does: CTest replays that folder on every run.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-${FUZZ_SECONDS:-120}}
build=${BUILD_DIR:-build-c-fuzz}

scripts/deps.sh build fuzz
werror=OFF
[ "${CI:-}" = true ] && werror=ON
CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSARIN_BUILD_TESTS=OFF \
  -DTESSARIN_BUILD_FUZZ=ON -DTESSARIN_SANITIZE=address,undefined -DTESSARIN_WERROR=$werror >/dev/null
cmake --build "$build" --target tessarin_fuzz tessarin_decompiler_fuzz tessarin_archive_fuzz tessarin_image_fuzz tessarin_write_archive_seeds \
  tessarin_write_image_seeds

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:allocator_may_return_null=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}

# Seeds are only read; new inputs go to each fuzzer's working corpus.
rm -rf "$build/seeds"
mkdir -p "$build/seeds/classfile"
# Named by their path below tests/fixtures, as two folders may hold files of one name.
for file in tests/fixtures/*.class tests/fixtures/decl/*.class tests/fixtures/code/*.class tests/fixtures/verbose/*.class; do
  name=${file#tests/fixtures/}
  ln -s "$PWD/$file" "$build/seeds/classfile/${name//\//_}"
done
"$build/fuzz/tessarin_write_archive_seeds" "$build/seeds/archive"
"$build/fuzz/tessarin_write_image_seeds" "$build/seeds/image"

# name, program, dictionary, input limit, seeds, weight (the parts of the time each takes)
targets=("classfile tessarin_fuzz fuzz/classfile.dict 65536 classfile 3"
  "archive tessarin_archive_fuzz fuzz/archive.dict 262144 archive 3"
  "image tessarin_image_fuzz fuzz/runtimeimage.dict 262144 image 3"
  "decompiler tessarin_decompiler_fuzz fuzz/classfile.dict 65536 classfile 1")
weights=0
for target in "${targets[@]}"; do
  read -r _ _ _ _ _ weight <<<"$target"
  weights=$(( weights + weight ))
done
failed=0
for target in "${targets[@]}"; do
  read -r name program dict maxlen seeds weight <<<"$target"
  share=$(( seconds * weight / weights ))
  [ "$share" -ge 1 ] || share=1
  fuzzer=$build/fuzz/$program
  corpus=$build/corpus/$name
  artifacts=$build/artifacts/$name
  # A finding from an earlier run was reported then; this run looks afresh.
  rm -rf "$artifacts"
  mkdir -p "$corpus" "$artifacts"
  # Earlier findings must stay fixed before new ones are looked for.
  regressions=tests/regression/fixtures/$name
  if [ -d "$regressions" ] && [ -n "$(ls -A "$regressions")" ]; then
    "$fuzzer" "$regressions"/* >"$build/$name-regression.log" 2>&1 ||
      { cat "$build/$name-regression.log"; echo "fuzz.sh: a $name regression fixture fails again" >&2; exit 1; }
  fi
  # -timeout catches hangs, -rss_limit_mb runaway allocation; both count as findings.
  status=0
  "$fuzzer" -max_total_time="$share" -timeout=10 -rss_limit_mb=2048 -max_len="$maxlen" -print_final_stats=1 \
    -dict="$dict" -artifact_prefix="$artifacts/" "$corpus" "$build/seeds/$seeds" \
    >"$build/$name-fuzz.log" 2>&1 || status=$?
  echo "== $name fuzzer, ${share} s"
  tail -n 12 "$build/$name-fuzz.log"
  if [ $status -ne 0 ] || [ -n "$(ls -A "$artifacts")" ]; then
    echo "fuzz.sh: $name finding(s) in $artifacts (log: $build/$name-fuzz.log)" >&2
    failed=1
  fi
done
[ $failed -eq 0 ] || exit 1
echo "fuzz.sh: no findings in ${seconds} s"
