#!/usr/bin/env bash
# Builds the program and starts it. Installs missing Debian packages first.
# Without a display it runs on Xvfb at 1920x1080 and saves a screenshot after a
# few seconds to build/screenshot.png. Without a camera it uses the example simulated
# cameras (examples/simulated-cameras.txt).
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
build=${ZOVOZ_BUILD_DIR:-build}
# Ninja for a new build folder (an existing one keeps the generator it was made with).
generator=()
[ -f "$build/CMakeCache.txt" ] || generator=(-G Ninja)
cmake -S . -B "$build" "${generator[@]}" >/dev/null
cmake --build "$build" -j"$(nproc)" --target NuvikZovoz
program="$PWD/$build/bin/NuvikZovoz"
# A machine without a camera starts with the example simulated cameras, so that the
# first run shows the live page instead of the "no camera" picture.
if [ -z "${ZOVOZ_SIMULATED_CAMERAS:-}" ] && ! compgen -G "/dev/video*" >/dev/null; then
  export ZOVOZ_SIMULATED_CAMERAS="$PWD/examples/simulated-cameras.txt"
  echo "No camera found (/dev/video*): using the simulated cameras of $ZOVOZ_SIMULATED_CAMERAS"
fi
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
