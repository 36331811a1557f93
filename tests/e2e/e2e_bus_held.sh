#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A session bus that stops answering holds up nothing: with the window in the notification area
# the overrun's notice goes to a bus whose daemon is stopped, and the meter still charges every
# second; the run saved at SIGTERM is the money of the time that passed.
source "$(dirname "$0")/lib.sh"
start_display
start_notifications "$WORK/notices"
dir=$WORK/tarvo
# A second costs 1,00; the budget of 4 runs out in the fourth second.
install_copy "$dir" '[Default]\nHourlyRate=3600\nBudget=4\nCountDown=1\n'
start_tarvo "$dir"
wid=$(wait_window '^Tarvo$') || fail "no window titled Tarvo"
keys "$wid" ctrl+a
started=$(date +%s.%N)
xdotool windowminimize "$wid"
gone() { ! xdotool search --onlyvisible --name '^Tarvo$' >/dev/null 2>&1; }
wait_for 5 gone || fail "the window did not go into the notification area"
kill -STOP "$BUS_PID"
# Through the overrun and its notice, with the bus stopped.
sleep 12
kill -CONT "$BUS_PID"
kill -TERM "$TARVO_PID"
stopped=$(date +%s.%N)
wait_exit "$TARVO_PID" 10
[ "$EXIT_CODE" = "0" ] || fail "SIGTERM ended the program with $EXIT_CODE"
[ "$(ini_value "$dir" BAlarm)" = "1" ] || fail "no overrun saved"
remain=$(ini_value "$dir" Remain)
counted=$(awk -v r="$remain" 'BEGIN{gsub(",", ".", r); print 4 + r}')
ran=$(awk -v a="$started" -v b="$stopped" 'BEGIN{print b - a}')
awk -v c="$counted" -v t="$ran" 'BEGIN{exit !(c <= t + 0.5 && c >= t - 3)}' ||
  fail "with the bus stopped: $counted counted in $ran s"
pass "a stopped session bus through the overrun: $counted,00 € counted in $ran s"
wait_for 10 grep -q "berschritten" "$WORK/notices" || fail "the overrun's notice did not arrive once the bus was back"
pass "the overrun's notice arrives once the bus answers again"
