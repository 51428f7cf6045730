#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running Rondex need.
# Does nothing when they are all present, so every other script can call it.
set -euo pipefail

packages=(
  cmake ninja-build g++ clang libclang-rt-14-dev
  qt6-base-dev qt6-base-dev-tools qt6-tools-dev libqt6opengl6-dev libcairo2-dev libfontconfig-dev libfltk1.3-dev
  libgtest-dev libgmock-dev libbenchmark-dev doxygen
  libc++-dev libc++abi-dev
  xvfb xauth x11-utils xdotool fonts-liberation fonts-dejavu-core
  openbox wmctrl qt6-qpa-plugins
  qt6-declarative-dev qml6-module-qtqml qml6-module-qtqml-workerscript qml6-module-qtquick
  qml6-module-qtquick-window qml6-module-qtquick-controls qml6-module-qtquick-layouts
  qml6-module-qtquick-templates qml6-module-qttest
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup: installing ${missing[*]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
