#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A meeting from a calendar file: "tarvo --ics" on an event in progress, 45 minutes, six people
# (and a room) gives budget mode with what they cost, 2700,00 € lasting 00:45:00, and six
# attendees, read off the window and the settings file; with a copy running, "tarvo FILE.ics"
# hands the file to it; the rows the meeting counts carry its name in the history.
source "$(dirname "$0")/lib.sh"
start_display
dir=$WORK/tarvo
# 600 an hour each: six people cost exactly one euro a second, so the time readout shows the
# meeting's length whole (at rates whose second is no exact binary fraction it truncates to a second less).
install_copy "$dir" '[Default]\nHourlyRate=600\nBudget=500\nCountDown=1\n'
stamp() { date -u -d "@$1" +%Y%m%dT%H%M%SZ; }
now=$(date +%s)
meeting() { # file summary start-seconds minutes people
  {
    printf 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//EN\r\nBEGIN:VEVENT\r\nUID:%s\r\n' "$2"
    printf 'DTSTAMP:%s\r\nSUMMARY:%s\r\nDTSTART:%s\r\nDTEND:%s\r\n' "$(stamp "$now")" "$2" "$(stamp "$3")" "$(stamp $(($3 + $4 * 60)))"
    printf 'ORGANIZER;CN=Anna:mailto:anna@example.org\r\n'
    for i in $(seq 2 "$5"); do printf 'ATTENDEE;PARTSTAT=ACCEPTED:mailto:p%d@example.org\r\n' "$i"; done
    printf 'ATTENDEE;CUTYPE=ROOM:mailto:raum@example.org\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n'
  } >"$1"
}
meeting "$WORK/planung.ics" Planungsrunde $((now - 300)) 45 6

(cd "$dir" && exec ./tarvo --ics "$WORK/planung.ics" >"$dir/out.log" 2>&1) &
TARVO_PID=$!
PIDS+=($TARVO_PID)
wid=$(wait_window '^Tarvo$') || fail "--ics started no window"
taken() { grep -q '^Budget=2700$' "$dir/tarvo.ini" && grep -q '^Attendees=6' "$dir/tarvo.ini"; }
wait_for 10 taken || fail "the meeting was not taken: $(grep -E 'Timestop|Budget|Hour|Min|Attendees|Note' "$dir/tarvo.ini" | tr '\n' ' ')"
[ "$(ini_value "$dir" Timestop)" = 0 ] || fail "not in budget mode: Timestop=$(ini_value "$dir" Timestop)"
[ "$(ini_value "$dir" Hour)" = 0 ] && [ "$(ini_value "$dir" Min)" = 45 ] ||
  fail "the limit: Hour=$(ini_value "$dir" Hour) Min=$(ini_value "$dir" Min)"
[ "$(ini_value "$dir" Note)" = Planungsrunde ] || fail "the note: $(ini_value "$dir" Note)"
time_reads() {
  import -window "$wid" "$WORK/window.png" 2>/dev/null || return 1
  ocr "$WORK/window.png" 410x152+0+235 >"$WORK/last-reading"
  [ "$(cat "$WORK/last-reading")" = "$1" ]
}
wait_for 5 money_reads "$wid" "2700,00 €" || fail "the window does not read 2700,00 €: $(cat "$WORK/last-reading")"
wait_for 5 time_reads "00:45:00" || fail "the window does not read 00:45:00"
pass "--ics: budget mode, 2700,00 € for 0 h 45 min and 6 attendees (the room not counted), lasting 00:45:00"

# Counted, then paused: the history's row carries the meeting's name.
keys "$wid" ctrl+a
counting() {
  import -window "$wid" "$WORK/window.png" 2>/dev/null || return 1
  ocr "$WORK/window.png" 410x152+0+235 >"$WORK/last-reading"
  [[ "$(cat "$WORK/last-reading")" =~ ^00:44:[0-5][0-9]$ ]]
}
wait_for 6 counting || fail "the meeting's meter did not count: $(cat "$WORK/last-reading")"
keys "$wid" ctrl+w
wait_for 5 bash -c "[ \$(cd '$dir' && ./tarvo --export-csv - 2>/dev/null | grep -c Planungsrunde) -ge 1 ]" ||
  fail "no history row named Planungsrunde: $(cd "$dir" && ./tarvo --export-csv - 2>&1 | tail -n 2)"
pass "the row the meeting counted is named Planungsrunde in the history"

# No calendar: said in a message, and to the command that handed it (exit 1), the meter as it was.
printf 'kein Kalender\n' >"$WORK/kaputt.ics"
status=0
(cd "$dir" && timeout $((10 * PATIENCE)) ./tarvo --ics "$WORK/kaputt.ics") 2>"$WORK/refused" || status=$?
[ "$status" = 1 ] || fail "handing a broken file: exit $status, not 1 ($(cat "$WORK/refused"))"
grep -q '^tarvo: Die Datei kaputt.ics ist keine Kalenderdatei' "$WORK/refused" ||
  fail "handing a broken file: $(cat "$WORK/refused")"
box() { [ -n "$(message_boxes "$wid")" ]; }
wait_for 5 box || fail "no message for a file that is no calendar"
[ "$(ini_value "$dir" Note)" = Planungsrunde ] || fail "a broken file changed the meeting"
pass "a file that is no calendar: a message, the command told so (exit 1), nothing changed"
keys "$(message_boxes "$wid" | head -n1)" Return
no_box() { [ -z "$(message_boxes "$wid")" ]; }
wait_for 5 no_box || fail "the message did not close"

# A FIFO over the bus: refused with a D-Bus error, never opened to be read (no writer comes), and
# the program answers on.
mkfifo "$WORK/pipe.ics"
reply=$(timeout $((10 * PATIENCE)) gdbus call --session --dest org.tarvo.Tarvo --object-path /Meter \
  --method org.tarvo.Meter.OpenCalendar "$WORK/pipe.ics" 2>&1) && fail "OpenCalendar took a FIFO: $reply"
[[ "$reply" == *org.tarvo.Meter.CalendarRefused* && "$reply" == *"pipe.ics ist keine gew"* ]] ||
  fail "OpenCalendar on a FIFO: $reply"
(cd "$dir" && timeout $((5 * PATIENCE)) ./tarvo --status) >/dev/null || fail "--status did not answer after the FIFO"
wait_for 5 box || fail "no message for the FIFO"
pass "OpenCalendar on a FIFO: the error org.tarvo.Meter.CalendarRefused with the message, --status answers"
keys "$(message_boxes "$wid" | head -n1)" Return
wait_for 5 no_box || fail "the message did not close"

# A running copy takes a file named on the command line: a later meeting, 30 minutes, three people
# (later today: two minutes on, unless that is tomorrow already).
if [ "$(date -d "@$((now + 600))" +%F)" != "$(date -d "@$now" +%F)" ]; then
  echo "note: too close to midnight for a meeting later today; the hand-over left out"
  exit 0
fi
meeting "$WORK/danach.ics" Danach $((now + 120)) 30 3
(cd "$dir" && timeout $((10 * PATIENCE)) ./tarvo "$WORK/danach.ics") || fail "handing the file to the running copy failed"
handed() { [ "$(ini_value "$dir" Note)" = Danach ] && grep -q '^Attendees=3' "$dir/tarvo.ini" && grep -q '^Budget=900$' "$dir/tarvo.ini"; }
wait_for 10 handed || fail "the running copy did not take the file: $(grep -E 'Budget|Min|Attendees|Note' "$dir/tarvo.ini" | tr '\n' ' ')"
[ "$(ini_value "$dir" Min)" = 30 ] || fail "the second limit: Min=$(ini_value "$dir" Min)"
wait_for 5 time_reads "00:30:00" || fail "the window does not read 00:30:00"
pass "tarvo FILE.ics with a copy running: taken by it (the next meeting today, 30 min, 3 people, 900 €)"

