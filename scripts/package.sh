#!/usr/bin/env bash
# Builds tessarin for /usr and makes a Debian package of it with CPack:
# build-package/tessarin_VERSION_ARCH.deb, installed with `apt install ./FILE`.
# Its dependencies are what dpkg-shlibdeps reads from the program and its modules.
# Unlike a build for this machine, the packaged program links zlib as a shared
# library, so that the distribution's security updates of zlib reach it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh build package
# Debian's hardening, as its own packages are built: fortified functions, stack
# protector, relocations read-only and bound at load.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)
build=build-package
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DTESSARIN_BUILD_TESTS=OFF -DTESSARIN_ZLIB_STATIC=ZLIB::ZLIB -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" \
  -DCMAKE_MODULE_LINKER_FLAGS="$ldflags" -DCMAKE_SHARED_LINKER_FLAGS="$ldflags" >/dev/null
cmake --build "$build"
(cd "$build" && cpack -G DEB >/dev/null)
ls "$build"/tessarin_*.deb
