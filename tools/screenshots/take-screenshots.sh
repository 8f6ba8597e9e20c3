#!/usr/bin/env bash
# Builds the program and saves the README's screenshots into docs/screenshots/,
# taken on Xvfb at 1920x1080 with the simulated document camera.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${ZOVOZ_BUILD_DIR:-build}
cmake -S . -B "$build" >/dev/null
cmake --build "$build" -j"$(nproc)" --target zovoz_screenshots
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
printf '/dev/video12;USB Camera: Doc Stand;;1920x1080\n' >"$home/cameras.txt"
HOME="$home" XDG_DATA_HOME="$home/share" XDG_RUNTIME_DIR="$home" TMPDIR="$home" \
QT_XCB_GL_INTEGRATION=none ZOVOZ_SIMULATED_CAMERAS="$home/cameras.txt" \
  xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" "$build/bin/zovoz_screenshots" docs/screenshots
echo "Saved docs/screenshots/live.png and docs/screenshots/compare.png"
