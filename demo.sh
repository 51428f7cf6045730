#!/usr/bin/env bash
# The demo command: installs what is missing, builds RondexDemo and the two
# examples with g++ and runs the demo. Without a display it renders the demo
# window to a PNG instead and prints where it went.
set -euo pipefail
cd "$(dirname "$0")"

./setup.sh
cmake --preset gcc >/dev/null && cmake --build --preset gcc --target RondexDemo QtGauge FltkGauge

demo=build/gcc/demo/RondexDemo
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$demo"
fi
QT_QPA_PLATFORM=offscreen "$demo" --screenshot build/demo-screenshot.png
exit 0
