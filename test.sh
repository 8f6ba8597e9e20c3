#!/usr/bin/env bash
# Builds everything and runs every test. Installs missing Debian packages first.
#   ZOVOZ_BUILD_DIR   build folder (default: build)
#   ZOVOZ_CMAKE_ARGS  extra CMake arguments (for example -DZOVOZ_SANITIZE=ON)
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
build=${ZOVOZ_BUILD_DIR:-build}
jobs=$(nproc)
# Ninja for a new build folder (an existing one keeps the generator it was made with).
generator=()
[ -f "$build/CMakeCache.txt" ] || generator=(-G Ninja)
# shellcheck disable=SC2086
cmake -S . -B "$build" "${generator[@]}" ${ZOVOZ_CMAKE_ARGS:-} >/dev/null
# The widget-free core libraries first and on their own: configuring stops if one of
# them links Qt Widgets, and without Widgets' headers none of their sources compiles
# with a widget in it.
cmake --build "$build" -j"$jobs" --target zovoz_core
cmake --build "$build" -j"$jobs"
ctest --test-dir "$build" -j"$jobs" --output-on-failure --timeout 600
