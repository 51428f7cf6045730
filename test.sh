#!/usr/bin/env bash
# The one test command: installs what is missing, builds with g++, clang++ and
# the sanitizer preset, and runs every test of each build.
set -euo pipefail
cd "$(dirname "$0")"

./setup.sh

# CI holds the build to zero warnings; a local run may opt in the same way.
export RONDEX_WERROR=${RONDEX_WERROR:-$([ -n "${CI:-}" ] && echo ON || echo OFF)}
export QT_QPA_PLATFORM=offscreen

presets=(${RONDEX_PRESETS:-gcc clang asan})
jobs=$(nproc)
for preset in "${presets[@]}"; do
  echo "== $preset: configure and build"
  cmake --preset "$preset" -DRONDEX_WARNINGS_AS_ERRORS="$RONDEX_WERROR" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
done
for preset in "${presets[@]}"; do
  echo "== $preset: test"
  ctest --preset "$preset" -j "$jobs"
done
