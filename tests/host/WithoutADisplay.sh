#!/bin/sh
# The window program with no display server reachable: one line naming the way out,
# and exit status 2.
program=$1
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" 2>&1)
status=$?
printf '%s\n' "$out"
[ "$status" -eq 2 ] || { echo "exit status $status, expected 2"; exit 1; }
[ "$(printf '%s\n' "$out" | wc -l)" -eq 1 ] || { echo "more than one line"; exit 1; }
case "$out" in
*"no display"*"xvfb-run -a scripts/run"*headless*) exit 0 ;;
esac
echo "the line does not name xvfb-run and the headless driver"
exit 1
