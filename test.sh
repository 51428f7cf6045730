#!/usr/bin/env bash
# The one test command: installs what is missing, builds with g++, clang++,
# the sanitizer preset and RondexTest's clang++/libc++ build, and runs every
# test of each build under a virtual X display.
set -euo pipefail
cd "$(dirname "$0")"

./setup.sh

# CI holds the build to zero warnings; a local run may opt in the same way.
export RONDEX_WERROR=${RONDEX_WERROR:-$([ -n "${CI:-}" ] && echo ON || echo OFF)}
export QT_QPA_PLATFORM=offscreen

presets=(${RONDEX_PRESETS:-gcc clang asan clang-asan libcxx})
# The libc++ build has no tests of its own: the g++ build's tests run it
# beside the g++ RondexTest, so that build has to exist too.
builds=("${presets[@]}")
if [[ " ${presets[*]} " == *" libcxx "* && " ${presets[*]} " != *" gcc "* ]]; then
  builds=(gcc "${builds[@]}")
fi
jobs=$(nproc)
for preset in "${builds[@]}"; do
  echo "== $preset: configure and build"
  cmake --preset "$preset" -DRONDEX_WARNINGS_AS_ERRORS="$RONDEX_WERROR" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
done
# The FLTK tests open real windows: every test run gets a virtual display.
# -noreset: by default the server resets whenever its last client leaves,
# and drops a test that is connecting at that moment ("Can't open display").
# The desktop tests (tests/desktop) start an X server and openbox of their
# own for each program they open.
for preset in "${presets[@]}"; do
  echo "== $preset: test"
  xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" ctest --preset "$preset" -j "$jobs"
done
