#!/usr/bin/env bash
# Screenshots of the real program for the README: budget mode, time-limit mode and an overrun,
# each from a stored run, under Xvfb with a window manager. Writes docs/screenshots/*.png.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/setup.sh"
cmake --build "$(bash "$here/scripts/configure.sh")" --target tarvo >/dev/null
if [ -z "${TARVO_OWN_NETNS:-}" ]; then exec bash "$here/tests/own-netns.sh" bash "$0" "$@"; fi
source "$here/tests/e2e/lib.sh" "$here/build/tarvo"
start_display
out=$here/docs/screenshots
mkdir -p "$out"
shoot() { # name settings
  install_copy "$WORK/$1" "$2"
  start_tarvo "$WORK/$1"
  local wid
  wid=$(wait_window '^Tarvo$') || fail "$1: no window"
  sleep 1
  import -window "$wid" "$out/$1.png"
  keys "$wid" ctrl+q
  wait_exit "$TARVO_PID" 10
  echo "$out/$1.png"
}
shoot budget '[Default]\nHourlyRate=90\nBudget=150\nRemain=87,5\nTimeReset=1\nCountDown=1\n'
shoot timelimit '[Default]\nTimestop=1\nTimeReset=0\nHourlyRate=90\nHour=1\nMin=30\nRTime=71,25\n'
shoot overrun '[Default]\nHourlyRate=90\nBudget=150\nRemain=12,34\nBAlarm=1\n'
