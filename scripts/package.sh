#!/usr/bin/env bash
# Builds tessarin for /usr and makes a Debian package of it with CPack:
# build-package/tessarin_VERSION_ARCH.deb, installed with `apt install ./FILE`.
# Its dependencies are what dpkg-shlibdeps reads from the program and its modules.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh build package
build=build-package
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DTESSARIN_BUILD_TESTS=OFF >/dev/null
cmake --build "$build"
(cd "$build" && cpack -G DEB >/dev/null)
ls "$build"/tessarin_*.deb
