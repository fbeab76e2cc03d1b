#!/usr/bin/env bash
# Builds tessarin and its tests (installing what is missing) and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh build test
werror=OFF
[ "${CI:-}" = true ] && werror=ON
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSARIN_BUILD_TESTS=ON \
  -DTESSARIN_WERROR=$werror >/dev/null
cmake --build build-test
QT_QPA_PLATFORM=offscreen ctest --test-dir build-test --output-on-failure -j"$(nproc)" | tee build-test/ctest.log
# A skipped test checked nothing: say so after the summary, which counts it as passed.
skipped=$(grep -c '(Skipped)$' build-test/ctest.log || true)
if [ "$skipped" -gt 0 ]; then
  echo "test.sh: $skipped tests were skipped (listed above): they checked nothing on this machine." >&2
  [ "${CI:-}" = true ] ||
    echo "test.sh: scripts/deps.sh test installs the JDK and python3 they may need; with CI=true those fail." >&2
fi
