#!/bin/bash
# Opens the folder given as the only argument in the desktop's file manager.
# The path is passed on as one argument and never evaluated.
# Exit status: 0 when the file manager was started, non-zero when nothing could
# open the folder (the program then tells the teacher where the folder is).
[ "$#" -eq 1 ] || exit 2
[ -d "$1" ] || exit 1
command -v xdg-open >/dev/null 2>&1 || exit 3
# Some desktops keep xdg-open running as long as the file manager: a launch that
# has not failed within two seconds counts as started.
xdg-open "$1" >/dev/null 2>&1 &
opener=$!
for _ in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20; do
  if ! kill -0 "$opener" 2>/dev/null; then
    wait "$opener"
    exit $?
  fi
  sleep 0.1
done
exit 0
