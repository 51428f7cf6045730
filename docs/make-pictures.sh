#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes every picture under docs/ from what the code draws today.
#   docs/make-pictures.sh [BUILD_DIR]
# Without BUILD_DIR it installs what is missing and builds with the gcc
# preset (build/gcc); with one, it builds the programs it needs there. The
# same sources on the same machine give the same files: the Qt windows draw
# on Qt's offscreen platform, the FLTK ones on an X server of the script's
# own, and the demo's clocks and paint rate are held still.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

if [ $# -ge 1 ]; then
  build=$(cd "$1" && pwd)
else
  ./setup.sh
  cmake --preset gcc >/dev/null
  build=$root/build/gcc
fi
cmake --build "$build" --target RondexDemo QtGauge QmlGauge FltkGauge RondexTest rondex-render

docs=$root/docs
work=$(mktemp -d)
server=
cleanup() {
  [ -n "$server" ] && kill "$server" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# Qt on its offscreen platform, with no scaling but where asked for, and
# without a runtime directory of the user's.
export QT_QPA_PLATFORM=offscreen
unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR
export XDG_RUNTIME_DIR=$work/runtime
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
# One time limit for every program: none of them waits for anything.
run() { timeout 120 "$@" >/dev/null; }

demo=$build/demo/RondexDemo
run "$demo" --still --screenshot "$docs/screenshot.png"
run "$demo" --still --page 3 --screenshot "$docs/screenshot-background.png"
run "$build/examples/QtGauge" --screenshot "$docs/example.png"
QT_SCALE_FACTOR=2 run "$build/examples/QtGauge" --screenshot "$docs/example@2x.png"
# The QML window through the software scene graph, as on a machine without
# a GPU.
QT_QUICK_BACKEND=software run "$build/examples/QmlGauge" --screenshot "$docs/qml-example.png"
run "$build/testapp/RondexTest" --screenshot "$docs/testapp.png" --ticks 3

render=$build/tools/rondex-render
run "$render" --size 160x160 --from 0 --value 80 --frames 6 --step 80 \
  --zone 60:lime --zone 80:yellow --zone 100:red "$docs/needle-move.png"
run "$render" --size 240x200 --max 200 --value 142 \
  --zone 120:lime --zone 160:yellow --zone 200:red --caption km/h "$docs/rondex-render.png"

# The FLTK example reads its window back from an X server: one of its own,
# on a display number the server picks, so nothing else on it shows through.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" \
  2>"$work/xvfb.log" &
server=$!
for _ in $(seq 200); do
  [ -s "$work/display" ] && break
  kill -0 "$server" 2>/dev/null || { cat "$work/xvfb.log" >&2; exit 1; }
  sleep 0.05
done
[ -s "$work/display" ] || { echo "make-pictures: Xvfb gave no display number" >&2; exit 1; }
export DISPLAY=":$(tr -d '\n' <"$work/display")"
run "$build/examples/FltkGauge" --screenshot "$docs/fltk-example.png"
run "$build/examples/FltkGauge" --screenshot "$docs/fltk-example-plain.png" --plain

echo "make-pictures: wrote" "$docs"/*.png
