#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The meter as a person drives it: start, watch it count and overrun, pause, restart, quit with
# the keys and the right-click menu, and find the run again at the next start.
source "$(dirname "$0")/lib.sh"
start_display
dir=$WORK/tarvo
install_copy "$dir" '[Default]\nHourlyRate=3600\nBudget=3\n'
start_tarvo "$dir"
wid=$(wait_window '^Tarvo$') || fail "no window titled Tarvo"
wait_for 5 money_reads "$wid" "3,00 €" || fail "money readout at start"
screenshot "$wid" "$WORK/start.png"
[ "$(ocr "$WORK/start.png" 410x170+0+30)" = "3,00 €" ] || fail "money readout at start: $(ocr "$WORK/start.png" 410x170+0+30)"
[ "$(ocr "$WORK/start.png" 410x152+0+235)" = "00:00:03" ] || fail "time readout at start"
pass "waiting window shows 3,00 € and 00:00:03"

keys "$wid" ctrl+a
wait_for 4 money_between "$wid" 0 2 || fail "no tick after Ctrl+A"
pass "Ctrl+A starts the meter: 2,00 € after a tick"

wait_for 6 ini_is "$dir" BAlarm 1 || fail "no overrun announced"
# The file is written before the window repaints: the screen is waited for on its own.
overrun_shown() {
  screenshot "$wid" "$WORK/overrun.png" 2>/dev/null || return 1
  ocr "$WORK/overrun.png" 320x30+0+0 100% | grep -q "berschritten um"
}
wait_for 3 overrun_shown || fail "money header after the overrun: $(ocr "$WORK/overrun.png" 320x30+0+0 100%)"
ocr "$WORK/overrun.png" 410x30+0+205 100% | grep -q "^Zeit .berschritten um" || fail "time header after the overrun: $(ocr "$WORK/overrun.png" 410x30+0+205 100%)"
dark=$(brightness "$WORK/overrun.png" 400x150+5+40)
awk "BEGIN{exit !($dark < 0.3)}" || fail "readout not inverted (brightness $dark)"
[ "$(ini_value "$dir" BAlarm)" = "1" ] || fail "the announcement was not saved"
pass "overrun: inverted readouts under the overrun headers, BAlarm saved"

# A tick after the announcement the excess is on the meter; then wait.
wait_for 4 money_between "$wid" 1 5 || fail "the excess does not count after the overrun"
keys "$wid" ctrl+w
wait_for 3 grep -q '^Remain=[1-9]' "$dir/tarvo.ini" || fail "Warten did not save"
remain=$(ini_value "$dir" Remain)
sleep 1.5
[ "$(ini_value "$dir" Remain)" = "$remain" ] || fail "the meter counts while waiting"
pass "Ctrl+W pauses and saves Remain=$remain"

keys "$wid" ctrl+n
# The paused excess may itself read 3: the cleared alarm tells that Neustart has run, and the
# amount is written with it.
wait_for 3 ini_is "$dir" BAlarm 0 || fail "Neustart did not clear the alarm"
ini_is "$dir" Remain 3 || fail "Neustart did not reset the run"
wait_for 3 money_reads "$wid" "3,00 €" || fail "Neustart readout: $(cat "$WORK/last-reading")"
screenshot "$wid" "$WORK/restart.png"
ocr "$WORK/restart.png" 320x30+0+0 100% | grep -q "Rest-Budget" || fail "Neustart header"
pass "Ctrl+N restarts the run in the normal look"

# The right-click menu: Start is its first item.
eval "$(xdotool getwindowgeometry --shell "$wid")"
xdotool mousemove $((X + 200)) $((Y + 120)) click 3
sleep 0.5
xdotool key Down Return
wait_for 4 money_between "$wid" 0 2 || fail "the menu's Start did not start the meter"
keys "$wid" ctrl+q
wait_exit "$TARVO_PID" 10; code=$EXIT_CODE
[ "$code" = "0" ] || fail "Ctrl+Q did not end the program (exit $code)"
remain=$(ini_value "$dir" Remain)
awk "BEGIN{exit !($remain <= 2 && $remain >= 0)}" || fail "Beenden saved Remain=$remain"
pass "menu Start, then Ctrl+Q saves Remain=$remain and ends with 0"

start_tarvo "$dir"
wid=$(wait_window '^Tarvo$') || fail "no window at the next start"
expected="$(echo "$remain" | sed 's/\..*//'),00 €"
if [ "$(ini_value "$dir" BAlarm)" = 1 ]; then
  # A slow machine (a sanitizer build, both cores busy) may count past the limit before the quit
  # arrives: the next start then shows that overrun.
  overrun_shown() { screenshot "$wid" "$WORK/next.png" && ocr "$WORK/next.png" 320x30+0+0 100% | grep -q "berschritten um"; }
  wait_for 10 overrun_shown || fail "next start does not show the overrun it was quit in"
  pass "the next start shows the saved run: the overrun it was quit in"
else
  wait_for 10 money_reads "$wid" "$expected" || fail "next start does not show $expected (Remain=$remain, BAlarm=$(ini_value "$dir" BAlarm))"
  screenshot "$wid" "$WORK/next.png"
  pass "the next start shows the saved run, $expected"
fi

wmctrl -i -r "$wid" -b add,maximized_vert,maximized_horz
wait_for 5 bash -c "[ \$(xdotool getwindowgeometry --shell $wid | sed -n 's/^WIDTH=//p') -gt 1000 ]" || fail "window not maximised"
sleep 0.5
screenshot "$wid" "$WORK/maximised.png"
eval "$(xdotool getwindowgeometry --shell "$wid")"
[ "$WIDTH" -gt 1000 ] || fail "window not maximised ($WIDTH)"
money=$(ocr "$WORK/maximised.png" "${WIDTH}x$((HEIGHT / 2 - 30))+0+30")
[ "$money" = "$expected" ] || fail "maximised money readout: $money"
pass "maximised: the readouts refit ($money)"
cp "$WORK"/*.png "${SHOTS:-$WORK}/" 2>/dev/null || true
keys "$wid" ctrl+q
wait_exit "$TARVO_PID" 10; [ "$EXIT_CODE" = "0" ] || fail "second Ctrl+Q"
echo "1 passed, 0 failed"
