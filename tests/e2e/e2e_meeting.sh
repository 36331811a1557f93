#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A meeting as a person runs it: five attendees at 80 € per hour with 600 € to spend; an early
# warning that turns the readouts amber and reaches the desktop while the window is away; an
# overrun while hidden that shows in the notification area and on the desktop; a second start that
# brings the window back; full screen with F11; a meeting taken from a calendar file, counting its
# cost in budget mode with its name and people in the status bar, its overrun's notice naming it.
source "$(dirname "$0")/lib.sh"
start_display
start_notifications "$WORK/notices"
dir=$WORK/tarvo
install_copy "$dir" '[Default]\nHourlyRate=80\nAttendees=5\nBudget=600\nCountDown=1\nTimeReset=1\nWarning=1\n'
start_tarvo "$dir"
wid=$(wait_window '^Tarvo$') || fail "no window"
wait_for 5 money_reads "$wid" "600,00 €" || fail "money readout at start"
time_reads() { # window text
  import -window "$1" "$WORK/poll.png" 2>/dev/null || return 1
  ocr "$WORK/poll.png" 410x152+0+235 >"$WORK/last-reading"
  [ "$(cat "$WORK/last-reading")" = "$2" ]
}
wait_for 5 time_reads "$wid" "01:30:00" || fail "600 € at 5 × 80 € per hour do not last 01:30:00"
pass "5 attendees at 80 € per hour: 600 € last 01:30:00"

# Counted for a few seconds: whole seconds of 0,1111 € each.
keys "$wid" ctrl+a
wait_for 6 money_between "$wid" 599 599.78 || fail "the meter does not count down from 600 €"
keys "$wid" ctrl+w
wait_for 3 grep -q '^Remain=5' "$dir/tarvo.ini" || fail "Warten did not save"
spent=$(awk -v r="$(ini_value "$dir" Remain | tr , .)" 'BEGIN{printf "%d", 6000000 - r * 10000 + 0.5}')
[ "$spent" -gt 0 ] && [ $((spent % 1111)) = 0 ] || fail "counted $spent ten-thousandths: not whole seconds of 0,1111 €"
pass "counted $((spent / 1111)) seconds at 0,1111 € a second"
keys "$wid" ctrl+q
wait_exit "$TARVO_PID" 10; [ "$EXIT_CODE" = "0" ] || fail "Ctrl+Q gave $EXIT_CODE"

# The warning (a minute before the end: 6,67 € left, six seconds after the start) crossed while
# the window is in the notification area: a notification, and the amber look when it is back.
sed -i 's/^Remain=.*/Remain=7,3/' "$dir/tarvo.ini"
start_tarvo "$dir"
first=$TARVO_PID
wid=$(wait_window '^Tarvo$') || fail "no window at the second start"
wait_for 5 money_reads "$wid" "7,30 €" || fail "the stored run is not shown"
readout_colour() { # window
  import -window "$1" "$WORK/colour.png" 2>/dev/null || return 1
  mean_colour "$WORK/colour.png" 30x20+4+34
}
amber() { # window
  local c
  c=$(readout_colour "$1") || return 1
  set -- $c
  [ "$1" -gt 220 ] && [ "$2" -gt 140 ] && [ "$2" -lt 215 ] && [ "$3" -lt 60 ]
}
amber "$wid" && fail "amber before the warning"
keys "$wid" ctrl+a
wait_for 5 money_between "$wid" 0 7.29 || fail "the meter does not count down from 7,30 €"
xdotool windowminimize "$wid"
wait_for 5 icon || fail "minimised, the window is not in the notification area"
wait_for 10 grep -q '^Vorwarnung|Noch 00:0[01]:[0-9][0-9] · 6,[0-6][0-9] €|1$' "$WORK/notices" ||
  fail "no warning notification: $(cat "$WORK/notices")"
pass "the warning reached the desktop: $(head -n1 "$WORK/notices")"

# A second start brings the hidden window back, and ends.
start_tarvo "$dir"
second=$TARVO_PID
wait_for 5 bash -c "xwininfo -id $wid | grep -q IsViewable" || fail "a second start did not bring the window back"
box=$(wait_window '^Informationen$') || fail "the second start shows no message"
keys "$box" Return
wait_exit "$second" 10; [ "$EXIT_CODE" = "0" ] || fail "the second copy ended with $EXIT_CODE"
wait_for 5 amber "$wid" || fail "the readouts are not amber in the warning: $(readout_colour "$wid")"
pass "a second start brought the window back, its readouts amber ($(readout_colour "$wid"))"
[ "$(grep -c . "$WORK/notices")" = 1 ] || fail "more than one warning: $(cat "$WORK/notices")"
keys "$wid" ctrl+q
wait_exit "$first" 10; [ "$EXIT_CODE" = "0" ] || fail "Ctrl+Q gave $EXIT_CODE"

# An overrun while hidden: the alarm picture in the notification area, a notification.
# Thirteen seconds of money left: time enough to see it count, then hide the window.
sed -i 's/^Remain=.*/Remain=1,5/; s/^Warning=.*/Warning=0/' "$dir/tarvo.ini"
start_tarvo "$dir"
wid=$(wait_window '^Tarvo$') || fail "no window at the third start"
wait_for 5 money_reads "$wid" "1,50 €" || fail "the stored run is not shown"
keys "$wid" ctrl+a
wait_for 5 money_between "$wid" 0 1.49 || fail "the meter does not count down from 1,50 €"
xdotool windowminimize "$wid"
wait_for 5 icon || fail "minimised, the window is not in the notification area"
icon_colour() {
  import -window root "$WORK/root.png"
  mean_colour "$WORK/root.png" 16x16+$((IX - 8))+$((IY - 8))
}
red_icon() {
  local c
  icon || return 1
  c=$(icon_colour) || return 1
  set -- $c
  [ "$1" -gt $(($2 + 60)) ] && [ "$1" -gt $(($3 + 60)) ]
}
red_icon && fail "the icon is red before the overrun: $(icon_colour)"
: >"$WORK/notices"
# A normal notice (it times out), said as the run runs out, then replaced as the excess grows.
wait_for 10 grep -q '^Budget überschritten|\(Soeben erreicht; die Überschreitung wird gezählt.\|Um 0,[0-9][0-9] € · 00:00:0[0-9]\)|1$' "$WORK/notices" ||
  fail "no overrun notification: $(cat "$WORK/notices")"
wait_for 5 red_icon || fail "the icon did not turn to the alarm picture: $(icon_colour)"
pass "an overrun while hidden: \"$(head -n1 "$WORK/notices")\" and the alarm picture"
wait_for 10 grep -q '^Budget überschritten|Um [0-9.]*[0-9],[0-9][0-9] € · 00:00:[0-9][0-9]|1|replaces [1-9][0-9]*$' "$WORK/notices" ||
  fail "the overrun's notice was not replaced as the excess grew: $(cat "$WORK/notices")"
pass "the notice replaced with the excess: \"$(tail -n1 "$WORK/notices")\""
[ "$(sort -u "$WORK/notices.icons")" = org.tarvo.Tarvo ] || fail "the notices ask for the icons $(sort -u "$WORK/notices.icons")"

# Full screen with F11, the readouts fitted to it; F11 again leaves it.
xdotool mousemove "$IX" "$IY" click 1
wait_for 5 bash -c "xwininfo -id $wid | grep -q IsViewable" || fail "a click on the icon did not bring the window back"
wait_for 5 grep -q '^closed|[1-9]' "$WORK/notices" || fail "the overrun's notice stayed with the window back: $(cat "$WORK/notices")"
pass "the window back, the overrun's notice withdrawn"
keys "$wid" ctrl+w
keys "$wid" F11
fullscreen() { xprop -id "$wid" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN; }
wait_for 5 fullscreen || fail "F11 did not make the window full screen"
wait_for 5 bash -c "xwininfo -id $wid | grep -q 'Width: 1280'" || fail "the full-screen window is not as wide as the screen"
sleep 0.5
screenshot "$wid" "$WORK/fullscreen.png"
# Read at an eighth of its size: only a readout fitted to the large window is still legible.
text=$(ocr "$WORK/fullscreen.png" 1280x440+0+35 12%)
[[ "$text" =~ ^-?0,[0-9][0-9]\ €$ ]] || fail "the full-screen money readout reads \"$text\""
pass "F11: full screen (_NET_WM_STATE_FULLSCREEN), the readout fitted: $text"
keys "$wid" F11
wait_for 5 bash -c "! xprop -id $wid _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN" || fail "F11 did not leave full screen"
keys "$wid" ctrl+q
wait_exit "$TARVO_PID" 10; [ "$EXIT_CODE" = "0" ] || fail "Ctrl+Q gave $EXIT_CODE"

# A meeting from a calendar file, begun a minute ago: 45 minutes for Anna and Ben at 600 € an hour
# each, 900 € in budget mode, its name and people in the status bar.
dir=$WORK/meeting
install_copy "$dir" '[Default]\nHourlyRate=600\nBudget=50\nCountDown=1\n'
stamp() { date -u -d "@$1" +%Y%m%dT%H%M%SZ; }
begun=$(($(date +%s) - 60))
printf 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//EN\r\nBEGIN:VEVENT\r\nUID:q\r\nDTSTAMP:%s\r\nSUMMARY:Quartalsrunde\r\nDTSTART:%s\r\nDTEND:%s\r\nORGANIZER:mailto:anna@example.org\r\nATTENDEE:mailto:ben@example.org\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n' \
  "$(stamp "$begun")" "$(stamp "$begun")" "$(stamp $((begun + 45 * 60)))" >"$WORK/quartal.ics"
(cd "$dir" && exec ./tarvo --ics "$WORK/quartal.ics" >"$dir/out.log" 2>&1) &
TARVO_PID=$!
PIDS+=($TARVO_PID)
wid=$(wait_window '^Tarvo$') || fail "--ics started no window"
wait_for 10 grep -q '^Budget=900$' "$dir/tarvo.ini" || fail "the meeting's cost is not the budget: $(grep -E 'Timestop|Budget|Attendees|Note' "$dir/tarvo.ini" | tr '\n' ' ')"
[ "$(ini_value "$dir" Timestop)" = 0 ] || fail "the meeting is not in budget mode"
wait_for 5 money_reads "$wid" "900,00 €" || fail "the money readout does not read 900,00 €: $(cat "$WORK/last-reading")"
wait_for 5 time_reads "$wid" "00:45:00" || fail "900 € do not last the meeting's 00:45:00: $(cat "$WORK/last-reading")"
status_reads() { # window pattern
  client "$1"
  import -window "$1" "$WORK/status.png" 2>/dev/null || return 1
  ocr "$WORK/status.png" "300x18+0+$((CH - 19))" 200% >"$WORK/last-reading"
  grep -q "$2" "$WORK/last-reading"
}
wait_for 5 status_reads "$wid" 'Quartalsrunde . 2 Personen' || fail "the status bar reads \"$(cat "$WORK/last-reading")\""
pass "a meeting taken: 900,00 € lasting 00:45:00 in budget mode, the status bar \"$(cat "$WORK/last-reading")\""
keys "$wid" ctrl+q
wait_exit "$TARVO_PID" 10; [ "$EXIT_CODE" = "0" ] || fail "Ctrl+Q gave $EXIT_CODE"

# Near its end (1,50 € left at 0,3333 € a second), hidden: the overrun's notice names the meeting.
sed -i 's/^Remain=.*/Remain=1,5/' "$dir/tarvo.ini"
start_tarvo "$dir"
wid=$(wait_window '^Tarvo$') || fail "no window for the meeting's end"
wait_for 5 money_reads "$wid" "1,50 €" || fail "the meeting's stored run is not shown"
: >"$WORK/notices"
keys "$wid" ctrl+a
wait_for 5 money_between "$wid" 0 1.49 || fail "the meeting's meter does not count"
xdotool windowminimize "$wid"
wait_for 5 icon || fail "minimised, the window is not in the notification area"
wait_for 10 grep -q '^Budget überschritten – Quartalsrunde|' "$WORK/notices" ||
  fail "the overrun's notice does not name the meeting: $(cat "$WORK/notices")"
pass "the meeting's overrun: \"$(head -n1 "$WORK/notices" | cut -d'|' -f1)\""
# Where the panel has put the icon by now, clicked again if the first click came too early.
click_back "$wid" || fail "a click on the icon did not bring the window back"
keys "$wid" ctrl+q
wait_exit "$TARVO_PID" 10; [ "$EXIT_CODE" = "0" ] || fail "Ctrl+Q gave $EXIT_CODE"
echo "1 passed, 0 failed"
