#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The examples command: installs what is missing, builds QtGauge, QmlGauge and
# FltkGauge with g++ and opens their windows. Without a display it renders
# each window to a PNG instead (Qt offscreen, FLTK under a virtual X display)
# and prints where they went.
set -euo pipefail
cd "$(dirname "$0")"

./setup.sh
cmake --preset gcc >/dev/null && cmake --build --preset gcc --target QtGauge QmlGauge FltkGauge

examples=build/gcc/examples
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  "$examples/QtGauge" &
  "$examples/QmlGauge" &
  "$examples/FltkGauge"
  wait
  exit 0
fi
QT_QPA_PLATFORM=offscreen "$examples/QtGauge" --screenshot build/QtGauge.png
QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software "$examples/QmlGauge" --screenshot build/QmlGauge.png
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$examples/FltkGauge" --screenshot build/FltkGauge.png
