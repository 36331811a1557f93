#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The run history as a person uses it: two stretches counted and paused in the real window, the
# history window opened with Ctrl+H shows both and their sum, and the command line exports them.
source "$(dirname "$0")/lib.sh"
start_display
dir=$WORK/tarvo
install_copy "$dir" '[Default]\nHourlyRate=3600\nBudget=500\nCountDown=1\nTimeReset=1\n'
start_tarvo "$dir"
wid=$(wait_window '^Tarvo$') || fail "no window"
wait_for 5 money_reads "$wid" "500,00 €" || fail "money readout at start"

# Two stretches of a few seconds, 1 € a second.
REMAIN=500
for n in 1 2; do count_stretch "$dir" "$wid" "stretch $n"; done
remain=$REMAIN
pass "two stretches counted, 500 € down to $remain €"

keys "$wid" ctrl+h
hid=$(wait_window '^Verlauf') || fail "Ctrl+H opened no history window"
sleep 0.5
# "Dieser Monat" shows both rows; the sums line says so, with the money counted.
spent=$((500 - remain))
sums_read() {
  window_text "$hid" >"$WORK/history.txt" || return 1
  grep -q "2 Eintr.ge" "$WORK/history.txt" && grep -q "Betrag $spent,00" "$WORK/history.txt"
}
wait_for 5 sums_read || fail "the history window reads: $(cat "$WORK/history.txt")"
pass "Ctrl+H: the history window lists 2 rows and their sum of $spent,00 €"
keys "$wid" ctrl+q
wait_exit "$TARVO_PID" 10; [ "$EXIT_CODE" = "0" ] || fail "Ctrl+Q gave $EXIT_CODE"

# Exported from the command line, without a display.
(cd "$dir" && env -u DISPLAY ./tarvo --export-csv "$WORK/verlauf.csv") 2>"$WORK/export.err" || fail "the export failed: $(cat "$WORK/export.err")"
[ "$(head -c3 "$WORK/verlauf.csv" | od -An -tx1 | tr -d ' ')" = "efbbbf" ] || fail "the CSV has no byte-order mark"
rows=$(tail -n +2 "$WORK/verlauf.csv" | grep -c .)
[ "$rows" = 2 ] || fail "the CSV holds $rows rows, not 2"
total=$(tail -n +2 "$WORK/verlauf.csv" | awk -F';' '{gsub(",", ".", $10); s += $10} END {printf "%d", s}')
[ "$total" = "$spent" ] || fail "the CSV's amounts add up to $total, not $spent"
pass "tarvo --export-csv: 2 rows, ';'-separated, adding up to $spent €"
echo "1 passed, 0 failed"
