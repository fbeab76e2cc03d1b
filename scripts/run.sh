#!/usr/bin/env bash
# Builds tessarin (installing what is missing) and starts it; arguments go to tessarin.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh build
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSARIN_BUILD_TESTS=OFF >/dev/null
cmake --build build --target tessarin
exec build/bin/tessarin "$@"
