#!/usr/bin/env bash
# Pictures of the three programs' main windows for the README, as they show at first start:
#   scripts/screenshots.sh [build folder]     (default: build/test, configured with the tests)
# Builds the screenshot programs of the test kit and writes docs/sondara.png, docs/meridane.png and
# docs/tervalis.png from the offscreen windows.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$here/build/test}
jobs=${JOBS:-4}

if [ ! -f "$build/CMakeCache.txt" ]; then
  echo "No configured build in $build: configure one with the tests (scripts/dev.sh test does)." >&2
  exit 1
fi
cmake --build "$build" -j "$jobs" --target sondara_screenshot meridane_screenshot tervalis_screenshot
for program in sondara meridane tervalis; do
  QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 \
    "$build/legibility/${program}_screenshot" "$here/docs/$program.png"
  echo "docs/$program.png"
done
