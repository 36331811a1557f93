#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Kill soak: N times start Tarvo, hammer Ctrl+W / Ctrl+A (each Warten writes the settings file),
# kill -9 at a random moment, then check that the settings file is whole and readable, that the
# next start is not refused and removes any temporary file a kill left. Prints the figures.
#   bench/kill_soak.sh PROGRAM [N]   (N defaults to 1000; the test suite runs 20)
set -euo pipefail
source "$(cd "$(dirname "$0")/.." && pwd)/tests/e2e/lib.sh"
rounds=${2:-1000}
start_display
dir=$WORK/tarvo
install_copy "$dir" '[Default]\nHourlyRate=3600\nBudget=100000\nRemain=50000\nBAlarm=0\n'

whole() { # the file is lines of "[Default]" and known keys with readable values, nothing else
  local line
  [ -s "$dir/tarvo.ini" ] || return 1
  while IFS= read -r line; do
    case "$line" in
      "[Default]") ;;
      Split=* | BAlarm=* | TAlarm=* | TrayClose=* | Clickstart=* | Timestop=* | TimeReset=* | CountDown=*)
        [[ "${line#*=}" =~ ^-?[0-9]+$ ]] || return 1 ;;
      HourlyRate=* | Budget=* | Hour=* | Min=* | Remain=* | RTime=*)
        [[ "${line#*=}" =~ ^-?[0-9]+(,[0-9]+)?(E-?[0-9]+)?$ ]] || return 1 ;;
      *) return 1 ;;
    esac
  done < "$dir/tarvo.ini"
  grep -q '^Remain=' "$dir/tarvo.ini"
}

torn=0 left_by_kill=0 left_after_start=0 refused=0 saves=0
began=$SECONDS
for round in $(seq "$rounds"); do
  start_tarvo "$dir"
  if ! wid=$(wait_window '^Tarvo$' 10); then
    if xdotool search --onlyvisible --name '^Informationen' >/dev/null 2>&1; then refused=$((refused + 1)); fi
    fail "round $round: no window"
  fi
  [ -z "$(ls -A "$dir" | grep '^\.tarvo\.ini\.tarvo-tmp-' || true)" ] || left_after_start=$((left_after_start + 1))
  before=$(stat -c %y "$dir/tarvo.ini") # every write puts a new file in place
  keys "$wid" ctrl+a
  (for _ in $(seq 40); do xdotool key --delay 5 ctrl+w ctrl+a 2>/dev/null || exit 0; done) &
  hammer=$!
  sleep "$(awk -v r=$RANDOM 'BEGIN{printf "%.3f", 0.05 + r / 32767 * 0.6}')"
  kill -9 "$TARVO_PID" 2>/dev/null || true
  wait "$TARVO_PID" 2>/dev/null || true
  kill "$hammer" 2>/dev/null || true
  wait "$hammer" 2>/dev/null || true
  [ "$(stat -c %y "$dir/tarvo.ini")" = "$before" ] || saves=$((saves + 1))
  whole || { torn=$((torn + 1)); echo "round $round: the settings file is not whole:"; cat "$dir/tarvo.ini"; }
  [ -z "$(ls -A "$dir" | grep '^\.tarvo\.ini\.tarvo-tmp-' || true)" ] || left_by_kill=$((left_by_kill + 1))
done
# The last kill's leftovers go with one more start.
start_tarvo "$dir"
wait_window '^Tarvo$' 10 >/dev/null || fail "no window after the last kill"
[ -z "$(ls -A "$dir" | grep '^\.tarvo\.ini\.tarvo-tmp-' || true)" ] || left_after_start=$((left_after_start + 1))
kill "$TARVO_PID"

echo "kill soak: $rounds kills in $((SECONDS - began)) s; rounds with a save before the kill: $saves;" \
  "torn or unreadable files: $torn; temporary files left by a kill: $left_by_kill;" \
  "left after the next start: $left_after_start; refused starts: $refused"
[ $torn = 0 ] && [ $left_after_start = 0 ] && [ $refused = 0 ] || fail "the soak found faults"
echo "1 passed, 0 failed"
