#!/usr/bin/env bash
# Builds the program and starts it. Installs missing Debian packages first.
# Without a display it runs on Xvfb at 1920x1080 and saves a screenshot after a
# few seconds to build/screenshot.png.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
build=${ZOVOZ_BUILD_DIR:-build}
cmake -S . -B "$build" >/dev/null
cmake --build "$build" -j"$(nproc)" --target NuvikZovoz
program="$PWD/$build/bin/NuvikZovoz"
if [ -n "${DISPLAY:-}" ]; then
  exec "$program"
fi
shot="$PWD/$build/screenshot.png"
echo "No display: starting on Xvfb at 1920x1080; a screenshot goes to $shot"
xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" bash -c '
  "$1" & pid=$!
  sleep 5
  import -window root "$2" && echo "Screenshot saved: $2"
  wait $pid' bash "$program" "$shot"
