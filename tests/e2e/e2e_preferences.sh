#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# "Einstellungen…" as a person uses it, the focus read over AT-SPI as a screen reader reports it:
# opened from the menu by its letter, Tab and Shift+Tab walk the currency, OK and Abbrechen round;
# Escape with the list open closes the list alone, a second Escape the dialog, with nothing
# stored; then a currency chosen in the list and OK clicked with the mouse is stored, and the
# stored run keeps its euros until Neustart.
source "$(dirname "$0")/lib.sh"
start_display
start_atspi

dir=$WORK/tarvo
install_copy "$dir" '[Default]\nHourlyRate=3600\nBudget=100\nCountDown=0\nRemain=12,5\n'
start_tarvo "$dir"
wid=$(wait_window '^Tarvo$') || fail "no window titled Tarvo"
focus_is() { [ "$(reader focus tarvo)" = "$1" ]; }
windows() { xdotool search --onlyvisible --class tarvo 2>/dev/null | wc -l; }
open_dialog() {
  keys "$wid" shift+F10
  menu_open() { [ "$(windows)" -ge 2 ]; }
  wait_for 5 menu_open || fail "Shift+F10 opened no menu"
  xdotool key e
  did=$(wait_window '^Einstellungen$') || fail "the menu's E opened no Einstellungen"
}
open_dialog
wait_for 10 focus_is 'combo box|EUR – Euro (€)' || fail "the dialog opens with the focus on $(reader focus tarvo)"
steps=('Tab|push button|OK' 'Tab|push button|Abbrechen' 'Tab|combo box|EUR – Euro (€)'
  'shift+Tab|push button|Abbrechen' 'shift+Tab|push button|OK' 'shift+Tab|combo box|EUR – Euro (€)')
for step in "${steps[@]}"; do
  keys "$did" "${step%%|*}"
  wait_for 5 focus_is "${step#*|}" || fail "${step%%|*}: the focus is on $(reader focus tarvo), not ${step#*|}"
done
pass "Tab and Shift+Tab walk the currency, OK and Abbrechen, round and back"

# The list opened: Escape closes it and leaves the dialog; a second Escape closes the dialog.
keys "$did" alt+Down
list_open() { [ "$(windows)" -ge 3 ]; }
list_closed() { ! list_open; }
wait_for 5 list_open || fail "Alt+Down opened no list"
xdotool key Escape
wait_for 5 list_closed || fail "Escape left the list open"
viewable "$did" || fail "Escape with the list open closed the dialog"
wait_for 5 focus_is 'combo box|EUR – Euro (€)' || fail "the list closed, the focus is on $(reader focus tarvo)"
xdotool key Escape
wait_for 5 bash -c "! xwininfo -id $did 2>/dev/null | grep -q IsViewable" || fail "the second Escape did not close the dialog"
[ -z "$(ini_value "$dir" Currency)" ] || fail "Escape stored a currency: $(ini_value "$dir" Currency)"
pass "Escape closes the open list alone, the second one the dialog; nothing stored"

# By mouse: the list opened with a click, USD taken from it, OK clicked.
open_dialog
client "$did"
xdotool mousemove $((CX + CW - 100)) $((CY + 18)) click 1
wait_for 5 list_open || fail "a click opened no list"
xdotool key Down Return
wait_for 5 list_closed || fail "Return left the list open"
xdotool mousemove $((CX + CW - 151)) $((CY + CH - 17)) click 1
wait_for 5 bash -c "! xwininfo -id $did 2>/dev/null | grep -q IsViewable" || fail "a click on OK did not close the dialog"
wait_for 5 ini_is "$dir" Currency USD || fail "OK stored '$(ini_value "$dir" Currency)', not USD"
wait_for 5 money_reads "$wid" "12,50 €" || fail "the stored run reads $(cat "$WORK/last-reading")"
keys "$wid" ctrl+n
wait_for 5 money_reads "$wid" '0,00 $' || fail "after Neustart the money reads $(cat "$WORK/last-reading")"
pass "by mouse: USD taken with OK; the stored run kept its 12,50 €, Neustart counts in dollars"
keys "$wid" ctrl+q
wait_exit "$TARVO_PID" 10; [ "$EXIT_CODE" = 0 ] || fail "Ctrl+Q gave $EXIT_CODE"
echo "1 passed, 0 failed"
