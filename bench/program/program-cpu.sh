#!/usr/bin/env bash
# Whole-program cost of the live picture: starts the program on Xvfb with a simulated
# 3840x2880 camera at 30 frames per second, waits for the live picture, and reads the
# program's CPU time (and its GUI thread's) from /proc over a measuring window.
# Cases: upright webcam, the document camera (turned a quarter), and the document
# camera sending MJPEG; on 1920x1080 and 3840x2160 screens. Also the time from start
# to the first live frame, and the time the capture module takes to load (a real
# camera's first open adds it on the capture thread; the simulated one needs none).
#
#   bench/program/program-cpu.sh [-s seconds] [-r runs] [-c case,...] NEW_BUILD [REFERENCE_BUILD]
#
# With two builds each figure is measured for both in the same run, alternating.
# Percentages are of one core. Needs Xvfb; the simulated page's own drawing is part
# of the program's figure (about 2% of a core; the MJPEG loop encodes once).
set -euo pipefail

seconds=20
runs=1
cases="upright-1080,turned-1080,mjpeg-1080,upright-2160,turned-2160,mjpeg-2160,start"
while getopts "s:r:c:" opt; do
  case $opt in
    s) seconds=$OPTARG ;;
    r) runs=$OPTARG ;;
    c) cases=$OPTARG ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
[ $# -ge 1 ] || { sed -n '2,13p' "$0"; exit 2; }
builds=("$1")
[ $# -ge 2 ] && builds+=("$2")

ticks=$(getconf CLK_TCK)
work=$(mktemp -d)
trap 'kill_all; rm -rf "$work"' EXIT
pids=()
kill_all() {
  for p in "${pids[@]:-}"; do [ -n "$p" ] && kill "$p" 2>/dev/null || true; done
  for p in "${pids[@]:-}"; do [ -n "$p" ] && wait "$p" 2>/dev/null || true; done
  pids=()
}

# utime + stime of a process or thread, in clock ticks.
cpu_ticks() { awk '{ sub(/.*\) /, ""); print $12 + $13 }' "$1"; }

free_display() {
  local n=$(( (RANDOM % 400) + 200 ))
  while [ -e "/tmp/.X${n}-lock" ]; do n=$((n + 1)); done
  echo "$n"
}

# One program start; prints "cpu gui fps first_frame_seconds".
measure() {
  local build=$1 camera=$2 screen=$3 window=$4
  local display home log xvfb program
  display=$(free_display)
  home="$work/home.$RANDOM"
  mkdir -p "$home/runtime"
  chmod 700 "$home/runtime"
  echo "$camera" > "$home/cameras.txt"
  Xvfb ":$display" -screen 0 "${screen}x24" -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  pids+=("$xvfb")
  for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.05; done
  log="$home/log.txt"
  local started
  started=$(date +%s%3N)
  HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home/runtime" \
    DISPLAY=":$display" ZOVOZ_SIMULATED_CAMERAS="$home/cameras.txt" \
    QT_LOGGING_RULES="*.debug=false;zovoz.mainwindow.debug=true;zovoz.camera.debug=true" \
    "$build/bin/NuvikZovoz" >"$log" 2>&1 &
  program=$!
  pids+=("$program")
  # The first frame: the program's own line where it has one, else the moment the
  # capture reports the camera open (older builds), seen by polling the log.
  local first=""
  for _ in $(seq 3000); do
    first=$(grep -m1 -o "first frame at [0-9]*" "$log" | grep -o "[0-9]*$" || true)
    [ -n "$first" ] && break
    if grep -q "open succeed" "$log"; then
      first=$(date +%s%3N)
      break
    fi
    sleep 0.01
  done
  if [ -z "$first" ]; then
    echo "no live picture from $build" >&2
    kill "$program" "$xvfb" 2>/dev/null || true
    wait "$program" "$xvfb" 2>/dev/null || true
    pids=()
    echo "nan nan nan nan"
    return
  fi
  local cpu="" gui="" fps=""
  if [ "$window" -gt 0 ]; then
    sleep 3 # past the start and the first pass of the MJPEG loop
    local p0 g0 p1 g1 frames0 frames1
    p0=$(cpu_ticks "/proc/$program/stat")
    g0=$(cpu_ticks "/proc/$program/task/$program/stat")
    frames0=$(grep -c "frames per second" "$log" || true)
    sleep "$window"
    p1=$(cpu_ticks "/proc/$program/stat")
    g1=$(cpu_ticks "/proc/$program/task/$program/stat")
    cpu=$(awk -v a="$p0" -v b="$p1" -v t="$ticks" -v s="$window" 'BEGIN { printf "%.1f", 100 * (b - a) / t / s }')
    gui=$(awk -v a="$g0" -v b="$g1" -v t="$ticks" -v s="$window" 'BEGIN { printf "%.1f", 100 * (b - a) / t / s }')
    frames1=$(grep -c "frames per second" "$log" || true)
    fps=$(grep "frames per second" "$log" | tail -n $((frames1 - frames0 > 0 ? frames1 - frames0 : 1)) \
      | grep -o "picture: [0-9.]*" | awk '{ s += $2; n++ } END { if (n) printf "%.1f", s / n; else print "nan" }')
  fi
  kill "$program" 2>/dev/null || true
  wait "$program" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
  pids=()
  echo "${cpu:-nan} ${gui:-nan} ${fps:-nan} $(awk -v a="$started" -v b="$first" 'BEGIN { printf "%.3f", (b - a) / 1000 }')"
}

# Seconds to load the capture module with all its libraries into a fresh process.
module_load_seconds() {
  python3 -c 'import ctypes,sys,time; t=time.perf_counter(); ctypes.CDLL(sys.argv[1]); print("%.3f" % (time.perf_counter()-t))' "$1"
}

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.3f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

webcam="/dev/video10;USB Camera: HD Webcam;046d0825;3840x2880"
document="/dev/video12;USB Camera: Doc Stand;1bcf2289;3840x2880"
document_mjpeg="/dev/video12;USB Camera: Doc Stand;1bcf2289;3840x2880;mjpeg"

printf "%-14s %-10s %8s %8s %8s %s\n" case build cpu% gui% fps "(medians of $runs, ${seconds}s windows)"
IFS=, read -ra wanted <<< "$cases"
for c in "${wanted[@]}"; do
  case $c in
    upright-1080) camera=$webcam screen=1920x1080 ;;
    turned-1080) camera=$document screen=1920x1080 ;;
    mjpeg-1080) camera=$document_mjpeg screen=1920x1080 ;;
    upright-2160) camera=$webcam screen=3840x2160 ;;
    turned-2160) camera=$document screen=3840x2160 ;;
    mjpeg-2160) camera=$document_mjpeg screen=3840x2160 ;;
    start) camera=$document screen=1920x1080 ;;
    *) echo "unknown case $c" >&2; exit 2 ;;
  esac
  n=$runs
  window=$seconds
  if [ "$c" = start ]; then n=$((runs < 7 ? 7 : runs)); window=0; fi
  declare -A results=()
  for i in $(seq "$n"); do
    for b in "${builds[@]}"; do
      results[$b]+="$(measure "$b" "$camera" "$screen" "$window")"$'\n'
    done
  done
  for b in "${builds[@]}"; do
    label=$([ "$b" = "${builds[0]}" ] && echo new || echo reference)
    lines=$(printf "%s" "${results[$b]}")
    if [ "$c" = start ]; then
      starts=$(awk '{ print $4 }' <<< "$lines" | tr '\n' ' ')
      printf "%-14s %-10s first frame: median %ss, max %ss (runs: %s)\n" "$c" "$label" \
        "$(awk '{ print $4 }' <<< "$lines" | median)" "$(awk '{ print $4 }' <<< "$lines" | sort -g | tail -1)" "$starts"
      # The simulated camera needs no capture module; a real camera's first open
      # loads it on the capture thread, while the window is already up.
      if [ -e "$b/lib/libzovozcapture.so" ]; then
        loads=$(for _ in $(seq "$n"); do module_load_seconds "$b/lib/libzovozcapture.so"; done)
        printf "%-14s %-10s capture module load: median %ss, max %ss\n" "$c" "$label" \
          "$(median <<< "$loads")" "$(sort -g <<< "$loads" | tail -1)"
      fi
    else
      printf "%-14s %-10s %8s %8s %8s\n" "$c" "$label" "$(awk '{ print $1 }' <<< "$lines" | median)" \
        "$(awk '{ print $2 }' <<< "$lines" | median)" "$(awk '{ print $3 }' <<< "$lines" | median)"
    fi
  done
  unset results
done
