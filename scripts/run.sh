#!/usr/bin/env bash
# Builds tessarin (installing what is missing) and starts it; arguments go to tessarin.
# Without arguments it starts the window, which needs a display. Everything that
# `cmake --install build` installs is built, the manual page and the window module with it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh build
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSARIN_BUILD_TESTS=OFF >/dev/null
cmake --build build
exec build/bin/tessarin "$@"
