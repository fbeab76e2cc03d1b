#!/usr/bin/env bash
# Builds tessarin, starts it under a virtual X server on a class file and saves
# pictures of its window: scripts/screenshot.sh [CLASS] [PNG]
# PNG (docs/screenshot.png by default) shows the first run; beside it
# NAME-zoom.png shows View > Zoom at 150% and NAME-dark.png a dark desktop
# palette (a KDE colour scheme, which Qt reads itself).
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
scratch=$(mktemp -d)
app=
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
sleep 1
mkdir -p "$(dirname "$png")"

# shoot PNG [VAR=VALUE...]: one run of its own settings folder ($config), so each
# picture shows a first run (but for what the caller put there) and the user's list stays as it is.
shoot() {
  local out=$1
  shift
  env DISPLAY="$display" XDG_CONFIG_HOME="$config" QT_QPA_PLATFORM=xcb "$@" "$build/bin/tessarin" "$class" &
  app=$!
  sleep 2
  DISPLAY=$display xwd -root -silent | xwdtopnm 2>/dev/null | pnmcut -left 0 -top 0 -width 550 -height 500 | pnmtopng >"$out"
  kill "$app"
  wait "$app" 2>/dev/null || true
  app=
  echo "saved $out"
}

config=$scratch/plain
mkdir -p "$config"
shoot "$png"

config=$scratch/zoom
mkdir -p "$config/Vantrel"
printf '[Settings]\nZoom=150\n' >"$config/Vantrel/tessarin.conf"
shoot "${png%.png}-zoom.png"

# Breeze Dark's main colours, as a KDE desktop writes them.
config=$scratch/dark
mkdir -p "$config"
cat >"$config/kdeglobals" <<'COLORS'
[Colors:Button]
BackgroundNormal=49,54,59
ForegroundNormal=239,240,241
ForegroundInactive=161,169,177
[Colors:Selection]
BackgroundNormal=61,174,233
ForegroundNormal=252,252,252
[Colors:Tooltip]
BackgroundNormal=49,54,59
ForegroundNormal=239,240,241
[Colors:View]
BackgroundNormal=35,38,41
BackgroundAlternate=49,54,59
ForegroundNormal=239,240,241
ForegroundInactive=161,169,177
ForegroundLink=41,128,185
ForegroundVisited=127,140,141
[Colors:Window]
BackgroundNormal=49,54,59
ForegroundNormal=239,240,241
ForegroundInactive=161,169,177
COLORS
shoot "${png%.png}-dark.png" XDG_CURRENT_DESKTOP=KDE KDE_SESSION_VERSION=5 KDE_FULL_SESSION=true
