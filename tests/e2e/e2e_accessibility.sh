#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The window as a screen reader gets it over the real AT-SPI bus: the money and the time with
# their headers' names and their values, a name for every control, and the state announced as a
# change of name when the meter starts and when it overruns, the seconds never.
source "$(dirname "$0")/lib.sh"
start_display
start_atspi

dir=$WORK/tarvo
install_copy "$dir" '[Default]\nHourlyRate=3600\nBudget=4\nRemain=4\nWarning=0\n'
start_tarvo "$dir"
wid=$(wait_window '^Tarvo$') || fail "no window titled Tarvo"
keys "$wid" ctrl+k
has_strip() { reader tree tarvo >"$WORK/tree" 2>&1 && grep -q '^text|Alarm nach Minuten|' "$WORK/tree"; }
wait_for 10 has_strip || fail "the strip's boxes are not on the bus: $(cat "$WORK/tree")"

grep -qx 'label|Rest-Budget|4,00 €' "$WORK/tree" || fail "the money readout: $(grep -i budget "$WORK/tree")"
grep -qx 'label|Restzeit|00:00:04' "$WORK/tree" || fail "the time readout: $(grep -i zeit "$WORK/tree")"
grep -q '^status bar|Status: WARTE|.*Steuerung' "$WORK/tree" || fail "the status bar: $(grep status "$WORK/tree")"
grep -q '^image|Tarvo-Logo' "$WORK/tree" || fail "the logo is unnamed"
pass "the money and the time read under their headers' names; the status bar and the logo named"

# Every control a person reaches has a name; "+" names none.
unnamed=$(awk -F'|' '$1 ~ /^(text|check box|push button|combo box|spin button|image|status bar)$/ && ($2 == "" || $2 == "+")' "$WORK/tree")
[ -z "$unnamed" ] || fail "unnamed: $unnamed"
pass "$(awk -F'|' '$1 ~ /^(text|check box|image|status bar|label)$/' "$WORK/tree" | wc -l) controls and readouts named"

# Started, counted to the overrun: the states are told, each once, the seconds not.
keys "$wid" ctrl+k
reader listen tarvo "$wid" ctrl+a $((15 * PATIENCE)) Überschreitung >"$WORK/events" 2>&1 || true
grep -qx 'status bar|Status: läuft' "$WORK/events" || fail "no start announced: $(cat "$WORK/events")"
grep -qx 'status bar|Status: Überschreitung, läuft' "$WORK/events" || fail "no overrun announced: $(cat "$WORK/events")"
[ "$(grep -c '^status bar|' "$WORK/events")" = 2 ] || fail "the state told more than once: $(cat "$WORK/events")"
! grep -q '[0-9],[0-9][0-9] €\|[0-9][0-9]:[0-9][0-9]:[0-9][0-9]' "$WORK/events" || fail "a second announced: $(cat "$WORK/events")"
grep -qx 'label|Budget überschritten um' "$WORK/events" || fail "the money readout not renamed at the overrun: $(cat "$WORK/events")"
pass "announced: $(paste -sd ';' "$WORK/events")"

# Read all along, the program ends as it should (a sanitizer build: nothing leaked).
keys "$wid" ctrl+q
wait_exit "$TARVO_PID" 10
[ "$EXIT_CODE" = 0 ] || fail "Ctrl+Q after being read: exit $EXIT_CODE; $(tail -5 "$dir/out.log")"
pass "ends with 0"
