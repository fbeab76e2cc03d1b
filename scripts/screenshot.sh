#!/usr/bin/env bash
# Builds tessarin, starts it under a virtual X server on a class file and saves
# a picture of its window: scripts/screenshot.sh [CLASS] [PNG]
# (TESSARIN_BUILD_DIR chooses the build folder; build by default.)
set -euo pipefail
cd "$(dirname "$0")/.."
class=${1:-tests/fixtures/Members.class}
png=${2:-docs/screenshot.png}
build=${TESSARIN_BUILD_DIR:-build}

scripts/deps.sh build
need=()
command -v Xvfb >/dev/null 2>&1 || need+=(xvfb)
command -v xwd >/dev/null 2>&1 || need+=(x11-apps)
command -v xwdtopnm >/dev/null 2>&1 || need+=(netpbm)
if [ ${#need[@]} -gt 0 ]; then
  sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${need[@]}" </dev/null
fi

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target tessarin

display=:${SCREENSHOT_DISPLAY:-97}
Xvfb "$display" -screen 0 800x640x24 -nolisten tcp &
xvfb=$!
settings=$(mktemp -d)
cleanup() {
  [ -n "${app:-}" ] && kill "$app" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  rm -rf "$settings"
}
trap cleanup EXIT
sleep 1

# A settings folder of its own, so the picture shows a first run and the user's list stays as it is.
DISPLAY=$display XDG_CONFIG_HOME=$settings QT_QPA_PLATFORM=xcb "$build/bin/tessarin" "$class" &
app=$!
sleep 2
mkdir -p "$(dirname "$png")"
DISPLAY=$display xwd -root -silent | xwdtopnm 2>/dev/null | pnmcut -left 0 -top 0 -width 570 -height 540 | pnmtopng >"$png"
echo "saved $png"
