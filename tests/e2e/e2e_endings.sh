#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every ordinary end keeps the run: closing the window, SIGTERM, SIGINT and SIGHUP save the meter;
# and the program ends cleanly while an alarm is still playing.
source "$(dirname "$0")/lib.sh"
start_display

run_and_end() { # name how-to-end
  local dir=$WORK/$1
  install_copy "$dir" '[Default]\nHourlyRate=3600\nBudget=100\n'
  start_tarvo "$dir"
  local wid
  wid=$(wait_window '^Tarvo$') || fail "$1: no window"
  keys "$wid" ctrl+a
  wait_for 5 money_between "$wid" 90 98 || fail "$1: the meter does not run"
  case $2 in
    close) wmctrl -i -c "$wid" ;;
    *) kill "-$2" "$TARVO_PID" ;;
  esac
  wait_exit "$TARVO_PID" 10
  local code=$EXIT_CODE
  [ "$code" = "0" ] || fail "$1: exit code $code"
  local remain
  remain=$(ini_value "$dir" Remain)
  awk -v r="$remain" 'BEGIN{exit !(r >= 85 && r <= 98)}' || fail "$1: Remain=$remain"
  pass "$1: the run was saved (Remain=$remain) and the program ended with 0"
}
run_and_end close close
run_and_end sigterm TERM
run_and_end sigint INT
run_and_end sighup HUP

# An alarm whose output never drains: the sound thread stays blocked in ALSA, and Beenden must
# still end the program at once.
dir=$WORK/alarm
install_copy "$dir" '[Default]\nHourlyRate=3600\nBudget=1\n'
mkfifo "$WORK/sink.wav"
sleep 600 < "$WORK/sink.wav" &
PIDS+=($!)
printf 'pcm.!default { type file; slave.pcm { type null }; file "%s"; format "wav" }\n' "$WORK/sink.wav" > "$WORK/asound.conf"
ALSA_CONFIG_PATH=$WORK/asound.conf start_tarvo "$dir"
wid=$(wait_window '^Tarvo$') || fail "alarm: no window"
keys "$wid" ctrl+a
wait_for 5 ini_is "$dir" BAlarm 1 || fail "alarm: no overrun announced"
sleep 0.5
keys "$wid" ctrl+q
wait_exit "$TARVO_PID" 5; code=$EXIT_CODE
[ "$code" = "0" ] || fail "alarm: ending during the alarm gave $code"
pass "ending while the alarm plays exits with 0"
echo "1 passed, 0 failed"
