#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every window by the keyboard alone, as a screen reader reports the focus over AT-SPI: the strip's
# inputs and boxes in turn, "Verlauf" left by Tab from its table to its buttons and back, closed
# with Escape.
source "$(dirname "$0")/lib.sh"
start_display
start_atspi

dir=$WORK/tarvo
install_copy "$dir" '[Default]\nHourlyRate=3600\nBudget=4\n'
start_tarvo "$dir"
wid=$(wait_window '^Tarvo$') || fail "no window titled Tarvo"

# The strip: Ctrl+K puts the focus in the rate; Tab visits every input and box.
keys "$wid" ctrl+k
focus_is() { [ "$(reader focus tarvo)" = "$1" ]; }
wait_for 10 focus_is 'text|Stundensatz:' || fail "Ctrl+K: the focus is on $(reader focus tarvo)"
: >"$WORK/strip"
for _ in $(seq 12); do
  xdotool key Tab
  sleep 0.2
  reader focus tarvo >>"$WORK/strip"
done
# (the time limit's boxes are off in budget mode, and skipped)
for control in 'text|Budget:' 'text|Teilnehmer:' 'check box|Zeitlimit' 'check box|Count Down' \
  'text|Vorwarnung:' 'check box|Start/Stop per Klick' 'push button|Rollen…' 'text|Stundensatz:'; do
  grep -qxF "$control" "$WORK/strip" || fail "Tab did not reach $control: $(paste -sd ';' "$WORK/strip")"
done
pass "the strip by Tab: $(sort -u "$WORK/strip" | wc -l) controls, round to the rate again"

# A value typed and left by Tab is taken.
keys "$wid" ctrl+k
keys "$wid" ctrl+k
wait_for 10 focus_is 'text|Stundensatz:' || fail "Ctrl+K again: the focus is on $(reader focus tarvo)"
xdotool key Home shift+End
xdotool type 90
xdotool key Tab
wait_for 5 ini_is "$dir" HourlyRate 90 || fail "a rate typed and left by Tab was not taken: $(ini_value "$dir" HourlyRate)"
pass "a rate typed and left by Tab is taken"

# Verlauf: out of the table by Tab to the buttons and the period, Escape closes it.
keys "$wid" ctrl+h
hid=$(wait_window '^Verlauf') || fail "Ctrl+H opened no window"
: >"$WORK/history"
for _ in $(seq 8); do
  xdotool key Tab
  sleep 0.2
  reader focus tarvo >>"$WORK/history"
done
for control in 'push button|Löschen' 'push button|Exportieren…' 'table|Einträge'; do
  grep -qxF "$control" "$WORK/history" || fail "Tab in Verlauf did not reach $control: $(paste -sd ';' "$WORK/history")"
done
grep -q '^combo box|' "$WORK/history" || fail "Tab in Verlauf did not reach the period: $(paste -sd ';' "$WORK/history")"
pass "Verlauf by Tab: $(paste -sd ';' "$WORK/history" | cut -c1-200)"
keys "$hid" Escape
wait_for 5 bash -c "! xwininfo -id $hid 2>/dev/null | grep -q IsViewable" || fail "Escape did not close Verlauf"
pass "Escape closes Verlauf"

keys "$wid" ctrl+q
wait_exit "$TARVO_PID" 10
[ "$EXIT_CODE" = 0 ] || fail "Ctrl+Q: exit $EXIT_CODE"
