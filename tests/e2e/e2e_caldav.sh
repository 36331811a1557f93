#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A meeting from a CalDAV calendar as a person has it: a Radicale of the test's own on loopback, an
# event put on it to begin in 20 seconds with the organizer and four people; the program, set to
# "starten", takes it at its start (its cost the budget, its name in the status bar) and counts
# from its start; stopped, the exported row names it. An event moved on the server is seen at the
# next refresh and taken at its new start. The meter counts every second while the server is
# held (SIGSTOP), let go, stopped and started again.
source "$(dirname "$0")/lib.sh"
command -v radicale >/dev/null || { echo "skipped: radicale is not installed"; exit 77; }
# The test's network namespace starts with its loopback down.
ip link set lo up 2>/dev/null || true
start_display

port=$((20000 + RANDOM % 20000))
RADICALE_PID=
start_radicale() {
  radicale --config= --storage-filesystem-folder="$WORK/collections" --server-hosts="127.0.0.1:$port" \
    --auth-type=none --logging-level=warning >>"$WORK/radicale.log" 2>&1 &
  RADICALE_PID=$!
  PIDS+=($RADICALE_PID)
  up() { curl -s -o /dev/null --max-time 1 "http://127.0.0.1:$port/"; }
  wait_for 15 up || fail "radicale does not start: $(tail -n 3 "$WORK/radicale.log")"
}
start_radicale
curl -sf -o /dev/null -u anna: -X MKCALENDAR "http://127.0.0.1:$port/anna/cal/" || fail "MKCALENDAR failed"

stamp() { date -u -d "@$1" +%Y%m%dT%H%M%SZ; }
put_event() { # uid summary start minutes people
  {
    printf 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//EN\r\nBEGIN:VEVENT\r\nUID:%s\r\n' "$1"
    printf 'DTSTAMP:%s\r\nSUMMARY:%s\r\nDTSTART:%s\r\nDTEND:%s\r\n' "$(stamp "$3")" "$2" "$(stamp "$3")" "$(stamp $(($3 + $4 * 60)))"
    printf 'ORGANIZER;CN=Anna:mailto:anna@example.org\r\n'
    for i in $(seq 2 "$5"); do printf 'ATTENDEE;PARTSTAT=ACCEPTED:mailto:p%d@example.org\r\n' "$i"; done
    printf 'END:VEVENT\r\nEND:VCALENDAR\r\n'
  } | curl -sf -o /dev/null -u anna: -X PUT -H 'Content-Type: text/calendar' --data-binary @- \
    "http://127.0.0.1:$port/anna/cal/$1.ics" || fail "PUT $1 failed"
}

# 600 € an hour each: five people cost 0,8333 € a second; five minutes 250 €.
start=$(($(date +%s) + 20))
put_event planung Planung "$start" 5 5
# An hour away: moved later on.
put_event review Review $((start + 3600)) 10 3
dir=$WORK/tarvo
install_copy "$dir" "[Default]\nHourlyRate=600\nBudget=50\nCountDown=1\nCalendarServer=http://127.0.0.1:$port/anna/cal/\nCalendarArm=1\n"
export TARVO_CALENDAR_REFRESH_SECONDS=2
start_tarvo "$dir"
wid=$(wait_window '^Tarvo$') || fail "no window"
wait_for 5 money_reads "$wid" "50,00 €" || fail "the stored budget is not shown: $(cat "$WORK/last-reading")"
# Not taken before its start.
taken() { grep -q '^Budget=250$' "$dir/tarvo.ini"; }
until [ "$(date +%s)" -ge $((start - 2)) ]; do
  taken && fail "the meeting was taken before its start"
  sleep 0.2
done
wait_for 10 taken || fail "the meeting was not taken at its start: $(grep -E 'Budget|Attendees|Note|Calendar' "$dir/tarvo.ini" | tr '\n' ' ')"
[ "$(ini_value "$dir" Note)" = Planung ] || fail "the note: $(ini_value "$dir" Note)"
[ "$(ini_value "$dir" Attendees)" = 5 ] || fail "the attendees: $(ini_value "$dir" Attendees)"
# Counting from its start: what is shown is what the seconds since the start cost, within a second.
wait_for 10 money_between "$wid" 0 249.99 || fail "the meeting's meter does not count: $(cat "$WORK/last-reading")"
within_a_second() {
  local at shown
  at=$(date +%s.%N)
  money_between "$wid" 0 250 || return 1
  shown=$(sed 's/ €//; s/,/./' "$WORK/last-reading")
  awk -v s="$shown" -v at="$at" -v start="$start" 'BEGIN{counted = (250 - s) / (3000 / 3600.0); gone = at - start;
    d = counted - gone; if (d < 0) d = -d; exit !(d <= 1.5)}'
}
wait_for 5 within_a_second || fail "not counted from the start: $(cat "$WORK/last-reading") at $(($(date +%s) - start)) s after it"
status_reads() { # window pattern
  client "$1"
  import -window "$1" "$WORK/status.png" 2>/dev/null || return 1
  ocr "$WORK/status.png" "300x18+0+$((CH - 19))" 200% >"$WORK/last-reading"
  grep -q "$2" "$WORK/last-reading"
}
wait_for 5 status_reads "$wid" 'Planung . 5 Personen' || fail "the status bar reads \"$(cat "$WORK/last-reading")\""
pass "taken at its start: 250,00 € for 5 people, counted from the start, \"$(cat "$WORK/last-reading")\" in the status bar"

keys "$wid" ctrl+w
wait_for 5 bash -c "[ \$(cd '$dir' && ./tarvo --export-csv - 2>/dev/null | grep -c Planung) -ge 1 ]" ||
  fail "no exported row named Planung: $(cd "$dir" && ./tarvo --export-csv - 2>&1 | tail -n 2)"
pass "stopped and exported: the row names the meeting"

# The event an hour away, fetched at the program's start, moved on the server to begin in a few
# seconds: the next refresh sees it.
moved=$(($(date +%s) + 8))
put_event review Review "$moved" 10 3
wait_for 20 bash -c "grep -q '^Note=Review' '$dir/tarvo.ini'" || fail "the moved event was not taken: $(ini_value "$dir" Note)"
[ "$(date +%s)" -ge "$moved" ] || fail "the moved event was taken before its new start"
wait_for 5 money_between "$wid" 0 299.99 || fail "the moved meeting (300 € for 3 people) does not count: $(cat "$WORK/last-reading")"
pass "the event moved on the server was taken at its new start"

# Every second counted while the server is held, let go, gone and back.
counts_on() { # step
  local i last now
  money_between "$wid" -100000 100000 || fail "$1: no readout"
  last=$(sed 's/ €//; s/,/./' "$WORK/last-reading")
  for i in 1 2 3 4; do
    lower() { money_between "$wid" -100000 "$(awk -v l="$last" 'BEGIN{print l - 0.005}')"; }
    wait_for 2 lower || fail "$1: the meter stood at $last €"
    last=$(sed 's/ €//; s/,/./' "$WORK/last-reading")
  done
}
kill -STOP "$RADICALE_PID"
counts_on "the server held"
kill -CONT "$RADICALE_PID"
counts_on "the server let go"
kill "$RADICALE_PID"; wait "$RADICALE_PID" 2>/dev/null || true
counts_on "the server stopped"
start_radicale
counts_on "the server back"
pass "the meter counted every second while the server was held, let go, stopped and back"
keys "$wid" ctrl+q
wait_exit "$TARVO_PID" 10; [ "$EXIT_CODE" = "0" ] || fail "Ctrl+Q gave $EXIT_CODE"
echo "4 passed, 0 failed"
