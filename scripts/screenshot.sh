#!/usr/bin/env bash
# Builds tessarin, starts it under a virtual X server on a class file and saves
# pictures of its window: scripts/screenshot.sh [CLASS] [PNG]
# PNG (docs/screenshot.png by default) shows the first run at the window's first
# size (550 x 500); beside it NAME-zoom.png shows View > Zoom at 150% and
# NAME-dark.png a dark desktop palette (a KDE colour scheme, which Qt reads
# itself). NAME-workspace.png and NAME-workspace-dark.png show the window as a
# workspace at 1200 x 850: a class of a jar (SCREENSHOT_JAR, guava's by default,
# else a jar of the test fixtures) with the Classes, Details and Code panes open.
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
command -v xdotool >/dev/null 2>&1 || need+=(xdotool)
if [ ${#need[@]} -gt 0 ]; then
  sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${need[@]}" </dev/null
fi

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target tessarin

display=:${SCREENSHOT_DISPLAY:-97}
# As large as the largest picture: the window grows for its panes only as far as the screen has room.
Xvfb "$display" -screen 0 1200x850x24 -nolisten tcp &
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

# shoot PNG WIDTH HEIGHT TARGET ARRANGE [VAR=VALUE...]: one run of its own settings
# folder ($config), so each picture shows a first run (but for what the caller put
# there) and the user's list stays as it is. ARRANGE (a function, or :) is run
# with the window's id once it shows; then WIDTH x HEIGHT from the top left are saved.
shoot() {
  local out=$1 width=$2 height=$3 target=$4 arrange=$5
  shift 5
  env DISPLAY="$display" XDG_CONFIG_HOME="$config" QT_QPA_PLATFORM=xcb "$@" "$build/bin/tessarin" "$target" &
  app=$!
  local window
  window=$(DISPLAY=$display timeout 20 xdotool search --sync --onlyvisible --pid "$app" --name tessarin | head -1)
  sleep 1
  "$arrange" "$window"
  sleep 1
  DISPLAY=$display xwd -root -silent | xwdtopnm 2>/dev/null |
    pnmcut -left 0 -top 0 -width "$width" -height "$height" | pnmtopng >"$out"
  kill "$app"
  wait "$app" 2>/dev/null || true
  app=
  echo "saved $out"
}

# The workspace: 1200 x 850, the Classes pane, View > Code, and a member selected for both panes.
workspace() {
  export DISPLAY=$display
  xdotool windowsize "$1" 1200 850
  xdotool windowfocus --sync "$1"
  sleep 0.5
  xdotool key ctrl+shift+l
  sleep 0.5
  xdotool key alt+v e
  sleep 0.5
  # The member list has the focus: Down selects a member after the first, for both panes.
  xdotool key Home Down Down
}

jar=${SCREENSHOT_JAR:-/usr/share/java/guava.jar}
entry=com/google/common/base/Joiner.class
if [ ! -f "$jar" ]; then
  jar=$scratch/fixtures.jar
  entry=Members.class
  (cd tests/fixtures && python3 -c 'import sys, zipfile; z = zipfile.ZipFile(sys.argv[1], "w"); [z.write(f) for f in sys.argv[2:]]' "$jar" *.class)
fi

config=$scratch/plain
mkdir -p "$config"
shoot "$png" 550 500 "$class" :

config=$scratch/zoom
mkdir -p "$config/Vantrel"
printf '[Settings]\nZoom=150\n' >"$config/Vantrel/tessarin.conf"
shoot "${png%.png}-zoom.png" 550 500 "$class" :

config=$scratch/workspace
mkdir -p "$config/Vantrel"
printf '[Settings]\nDetails=1\n' >"$config/Vantrel/tessarin.conf"
shoot "${png%.png}-workspace.png" 1200 850 "$jar!/$entry" workspace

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
kde=(XDG_CURRENT_DESKTOP=KDE KDE_SESSION_VERSION=5 KDE_FULL_SESSION=true)
shoot "${png%.png}-dark.png" 550 500 "$class" : "${kde[@]}"

config=$scratch/workspace-dark
mkdir -p "$config/Vantrel"
cp "$scratch/dark/kdeglobals" "$config/"
printf '[Settings]\nDetails=1\n' >"$config/Vantrel/tessarin.conf"
shoot "${png%.png}-workspace-dark.png" 1200 850 "$jar!/$entry" workspace "${kde[@]}"
