#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A program held up by the display (another client holding the X server for 20 s) still charges
# every second that passed: the money counted equals the time the meter ran.
source "$(dirname "$0")/lib.sh"
XGRAB=${5:?the xgrab helper}
start_display
dir=$WORK/tarvo
# A second costs 1,00, counting down from 1000.
install_copy "$dir" '[Default]\nHourlyRate=3600\nBudget=1000\nCountDown=1\n'
start_tarvo "$dir"
wid=$(wait_window '^Tarvo$') || fail "no window titled Tarvo"
keys "$wid" ctrl+a
started=$(date +%s.%N)
wait_for 4 money_between "$wid" 990 999.99 || fail "no tick after Ctrl+A"
"$XGRAB" 20 >/dev/null || fail "the X server could not be held"
keys "$wid" ctrl+w
wait_for 5 grep -q '^Remain=' "$dir/tarvo.ini" || fail "Warten did not save"
stopped=$(date +%s.%N)
remain=$(ini_value "$dir" Remain)
counted=$(awk -v r="$remain" 'BEGIN{gsub(",", ".", r); print 1000 - r}')
ran=$(awk -v a="$started" -v b="$stopped" 'BEGIN{print b - a}')
# Whole seconds are charged: at most what passed, and no more than the keys' way short of it.
awk -v c="$counted" -v t="$ran" 'BEGIN{exit !(c >= 21 && c <= t + 0.5 && c >= t - 3)}' ||
  fail "after 20 s of a held display: $counted counted in $ran s"
pass "20 s of a held display: $counted,00 € counted in $ran s"
keys "$wid" ctrl+q
wait_exit "$TARVO_PID" 10
