#!/bin/bash
# Opens the folder given as the only argument in the desktop's file manager.
# The path is passed on as one argument and never evaluated.
[ "$#" -eq 1 ] || exit 2
[ -d "$1" ] || exit 1
exec xdg-open "$1"
