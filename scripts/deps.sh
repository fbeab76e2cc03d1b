#!/usr/bin/env bash
# Installs the Debian/Ubuntu packages that are missing for the given roles:
# build (compiler, CMake, Ninja, Qt 6, libzip), test (GoogleTest), bench, fuzz.
set -euo pipefail

# libx11-dev lets the status bar read the lock keys from the X server.
packages=(cmake ninja-build g++ pkg-config qt6-base-dev libzip-dev libx11-dev)
for role in "$@"; do
  case "$role" in
    build) ;;
    test) packages+=(libgtest-dev libgmock-dev) ;;
    bench) packages+=(libbenchmark-dev) ;;
    fuzz) packages+=(clang) ;;
    *) echo "deps.sh: unknown role '$role'" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if ! command -v apt-get >/dev/null 2>&1; then
  echo "deps.sh: please install: ${missing[*]}" >&2
  exit 1
fi
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
