#!/usr/bin/env bash
# Installs the Debian/Ubuntu packages that are missing for the given roles:
# build (compiler, CMake, Ninja, Qt 6, libzip), test (GoogleTest, the JDK the
# tests compare with, and what checks the installed desktop files and the
# package), package (CPack's .deb), bench, fuzz.
set -euo pipefail

# libx11-dev lets the status bar read the lock keys from the X server.
packages=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-l10n-tools libzip-dev libx11-dev)
# Installed where the distribution has them: Debian ships clang's sanitizer and
# fuzzer runtime apart from clang (and only recommends it); Ubuntu's clang has it.
optional=()
# The first of each "a|b" that the distribution has (a when a is installed already).
either=()
for role in "$@"; do
  case "$role" in
    build) ;;
    # desktop-file-validate, update-mime-database and gio check the menu entry and the file types.
    # python3 reads the JSON output back with a real parser.
    # javap, jlink, jimage and the jmods of a JDK are the references many tests compare
    # with (with CI=true they fail without it): Debian's JDK 17 where the distribution
    # has it, else its default JDK.
    test) packages+=(libgtest-dev libgmock-dev desktop-file-utils shared-mime-info libglib2.0-bin python3)
          either+=("openjdk-17-jdk-headless|default-jdk-headless")
          # lintian checks the package (tests/install/roads.sh).
          packages+=(lintian) ;;
    # dpkg-shlibdeps reads the package's dependencies from its ELF files, which CPack finds with file.
    package) packages+=(dpkg-dev file) ;;
    bench) packages+=(libbenchmark-dev) ;;
    fuzz) packages+=(clang); optional+=(libclang-rt-dev) ;;
    *) echo "deps.sh: unknown role '$role'" >&2; exit 2 ;;
  esac
done

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }
missing=()
for p in "${packages[@]}"; do
  installed "$p" || missing+=("$p")
done
missing_optional=()
for p in "${optional[@]}"; do
  installed "$p" || missing_optional+=("$p")
done
missing_either=()
for choice in "${either[@]}"; do
  installed "${choice%%|*}" || installed "${choice#*|}" || missing_either+=("$choice")
done
[ ${#missing[@]} -eq 0 ] && [ ${#missing_optional[@]} -eq 0 ] && [ ${#missing_either[@]} -eq 0 ] && exit 0

if ! command -v apt-get >/dev/null 2>&1; then
  echo "deps.sh: please install: ${missing[*]} ${missing_either[*]}" >&2
  exit 1
fi
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
"${sudo[@]}" apt-get update -qq
for p in "${missing_optional[@]}"; do
  apt-cache show "$p" >/dev/null 2>&1 && missing+=("$p")
done
for choice in "${missing_either[@]}"; do
  if apt-cache show "${choice%%|*}" >/dev/null 2>&1; then missing+=("${choice%%|*}"); else missing+=("${choice#*|}"); fi
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
