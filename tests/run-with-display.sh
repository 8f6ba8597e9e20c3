#!/usr/bin/env bash
# run-with-display.sh <1080|2160|none> <test binary> [args...]
# Runs one test binary on a private Xvfb of the given screen (1920x1080 or 3840x2160)
# in a private home and temp folder, so that tests can run in parallel: windows of
# different tests never fight over focus, and settings, exports and the
# single-instance segment (keyed by a file in the runtime folder) never touch the user's.
set -u
screen=$1; shift
home=$(mktemp -d /tmp/zovoz-test.XXXXXX)
xvfb_pid=
# A program the test killed leaves its single-instance segment behind. Its key comes
# from ftok() on a key file in our TMPDIR (low 16 bits of the inode, 8 of the device,
# 'Q'), so a later test's key file could land on it: remove those nobody holds.
remove_stale_segments() {
  local file ino dev key
  for file in "$home"/tmp/qipc_sharedmemory_* "$home"/runtime/*.instance; do
    [ -e "$file" ] || continue
    read -r ino dev < <(stat -c '%i %d' "$file")
    key=$(printf '0x%08x' $(( (0x51 << 24) | ((dev & 0xff) << 16) | (ino & 0xffff) )))
    ipcs -m | awk -v key="$key" '$1 == key && $6 == 0 { print $2 }' | xargs -r -n1 ipcrm -m 2>/dev/null
  done
}
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  remove_stale_segments
  rm -rf "$home"
}
trap cleanup EXIT
mkdir -p "$home/runtime" "$home/tmp" && chmod 700 "$home/runtime"
export HOME="$home" XDG_DATA_HOME="$home/.local/share" XDG_CONFIG_HOME="$home/.config" \
       XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$home/runtime" TMPDIR="$home/tmp"
export QT_LOGGING_RULES="${QT_LOGGING_RULES:-qt.qpa.*=false}"
# Nothing here draws with OpenGL; Mesa's GLX driver leaves an allocation that
# LeakSanitizer cannot attribute or suppress.
export QT_XCB_GL_INTEGRATION="${QT_XCB_GL_INTEGRATION:-none}"
unset ZOVOZ_SIMULATED_CAMERAS ZOVOZ_DEPLOY_CONFIG
case "$screen" in
  none) QT_QPA_PLATFORM=offscreen "$@"; exit $? ;;
  1080) size=1920x1080 ;;
  2160) size=3840x2160 ;;
  *) echo "unknown screen $screen" >&2; exit 2 ;;
esac
fifo="$home/displayfd"
mkfifo "$fifo"
Xvfb -displayfd 4 -screen 0 "${size}x24" -nolisten tcp -noreset 4>"$fifo" 2>"$home/xvfb.log" &
xvfb_pid=$!
read -r -t 20 display_number <"$fifo" || { echo "Xvfb did not start" >&2; cat "$home/xvfb.log" >&2; exit 1; }
export DISPLAY=":$display_number" QT_QPA_PLATFORM=xcb
"$@"
