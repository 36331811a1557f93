#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Screenshots of the real program for the README: budget mode, time-limit mode and an overrun,
# each from a stored run; waiting at the start size; time-limit mode 800 pixels wide; the three
# looks (normal, early warning, overrun) running and waiting; the settings strip at 410 x 410 and
# at twice the scale; a meeting from a calendar file running with its name; the window, the strip
# and the history in English; a CalDAV meeting's question at its start; in English and dollars, a
# meeting from a calendar file at 410 x 410 and a CalDAV meeting's question. Under Xvfb with a
# window manager. Writes
# docs/screenshots/*.png.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/setup.sh"
cmake --build "$(bash "$here/scripts/configure.sh")" --target tarvo fill_history >/dev/null
if [ -z "${TARVO_OWN_NETNS:-}" ]; then exec bash "$here/tests/own-netns.sh" bash "$0" "$@"; fi
source "$here/tests/e2e/lib.sh" "$here/build/tarvo"
start_display
out=$here/docs/screenshots
mkdir -p "$out"
shoot() { # name settings [width]
  install_copy "$WORK/$1" "$2"
  start_tarvo "$WORK/$1"
  local wid
  wid=$(wait_window '^Tarvo$') || fail "$1: no window"
  [ -z "${3:-}" ] || xdotool windowsize --sync "$wid" "$3" 410
  sleep 1
  import -window "$wid" "$out/$1.png"
  keys "$wid" ctrl+q
  wait_exit "$TARVO_PID" 10
  echo "$out/$1.png"
}
shoot budget '[Default]\nHourlyRate=90\nBudget=150\nRemain=87,5\nTimeReset=1\nCountDown=1\n'
shoot timelimit '[Default]\nTimestop=1\nTimeReset=0\nHourlyRate=90\nHour=1\nMin=30\nRTime=71,25\n'
shoot overrun '[Default]\nHourlyRate=90\nBudget=150\nRemain=12,34\nBAlarm=1\n'
# At the start size, waiting: the hint and "| WARTE" whole, the date giving way. Time-limit mode
# widened, its time overrun: the logo at the right edge, clear of the header.
shoot waiting '[Default]\nHourlyRate=90\nBudget=150\n'
shoot timelimit-800 '[Default]\nTimestop=1\nTimeReset=0\nHourlyRate=90\nHour=1\nMin=30\nRTime=12,5\nTAlarm=1\n' 800

# The looks, each waiting and running: the readouts' text is muted while the meter waits.
looks=()
for look in normal warning overrun; do
  case $look in
    normal) settings='[Default]\nHourlyRate=400\nBudget=600\nRemain=412,5\n' ;;
    warning) settings='[Default]\nHourlyRate=400\nBudget=600\nRemain=26\nWarning=5\n' ;;
    overrun) settings='[Default]\nHourlyRate=400\nBudget=600\nRemain=12,34\nBAlarm=1\n' ;;
  esac
  install_copy "$WORK/$look" "$settings"
  start_tarvo "$WORK/$look"
  wid=$(wait_window '^Tarvo$') || fail "$look: no window"
  sleep 1
  import -window "$wid" "$WORK/$look-waiting.png"
  keys "$wid" ctrl+a
  sleep 1.5
  import -window "$wid" "$WORK/$look-running.png"
  keys "$wid" ctrl+q
  wait_exit "$TARVO_PID" 10
  looks+=("$WORK/$look-waiting.png" "$WORK/$look-running.png")
done
montage "${looks[@]}" -tile 2x3 -geometry 205x205+4+4 "$out/looks.png"
echo "$out/looks.png"

# The strip, opened with Ctrl+K, at 410 x 410 and at twice the scale.
for scale in 1 2; do
  install_copy "$WORK/strip$scale" '[Default]\nHourlyRate=80\nAttendees=5\nBudget=600\nWarning=5\n'
  (cd "$WORK/strip$scale" && QT_SCALE_FACTOR=$scale exec ./tarvo >/dev/null 2>&1) &
  TARVO_PID=$!
  PIDS+=($TARVO_PID)
  wid=$(wait_window '^Tarvo$') || fail "strip at scale $scale: no window"
  sleep 1
  keys "$wid" ctrl+k
  sleep 0.5
  xdotool key shift+Tab # out of the rate, so no selection shows
  sleep 0.5
  name=strip$([ "$scale" = 1 ] || echo "@$scale")
  import -window "$wid" "$out/$name.png"
  keys "$wid" ctrl+q
  wait_exit "$TARVO_PID" 10
  echo "$out/$name.png"
done

# A meeting taken from a calendar file, begun ten minutes ago, counting its cost with its name and
# people in the status bar.
install_copy "$WORK/meeting" '[Default]\nHourlyRate=95\nCountDown=1\nTimeReset=1\n'
begun=$(($(date +%s) - 600))
stamp() { date -u -d "@$1" +%Y%m%dT%H%M%SZ; }
{
  printf 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Tarvo//Screenshot//DE\r\nBEGIN:VEVENT\r\nUID:sprint\r\n'
  printf 'DTSTAMP:%s\r\nSUMMARY:Sprint-Planung\r\nDTSTART:%s\r\nDTEND:%s\r\n' "$(stamp "$begun")" "$(stamp "$begun")" "$(stamp $((begun + 3600)))"
  printf 'ORGANIZER:mailto:anna@example.org\r\n'
  for who in ben cem dana emil; do printf 'ATTENDEE:mailto:%s@example.org\r\n' "$who"; done
  printf 'END:VEVENT\r\nEND:VCALENDAR\r\n'
} >"$WORK/sprint.ics"
(cd "$WORK/meeting" && exec ./tarvo --ics "$WORK/sprint.ics" >/dev/null 2>&1) &
TARVO_PID=$!
PIDS+=($TARVO_PID)
wid=$(wait_window '^Tarvo$') || fail "meeting: no window"
sleep 1
keys "$wid" ctrl+a
sleep 2.5
import -window "$wid" "$out/meeting.png"
keys "$wid" ctrl+q
wait_exit "$TARVO_PID" 10
echo "$out/meeting.png"

# A weekly meeting from a CalDAV calendar (a Radicale on this machine) at its start, the program
# set to ask: the question with what the meeting costs each time and a year.
port=$((20000 + RANDOM % 20000))
ip link set lo up 2>/dev/null || true
radicale --config= --storage-filesystem-folder="$WORK/collections" --server-hosts="127.0.0.1:$port" \
  --auth-type=none --logging-level=warning >/dev/null 2>&1 &
PIDS+=($!)
radicale_up() { curl -s -o /dev/null --max-time 1 "http://127.0.0.1:$port/"; }
wait_for 15 radicale_up || fail "caldav: radicale does not start"
curl -sf -o /dev/null -u anna: -X MKCALENDAR "http://127.0.0.1:$port/anna/cal/" || fail "caldav: no calendar"
begins=$(($(date +%s) + 6))
{
  printf 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Tarvo//Screenshot//DE\r\nBEGIN:VEVENT\r\nUID:jour\r\n'
  printf 'DTSTAMP:%s\r\nSUMMARY:Planung\r\nDTSTART:%s\r\nDTEND:%s\r\nRRULE:FREQ=WEEKLY\r\n' "$(stamp "$begins")" "$(stamp "$begins")" "$(stamp $((begins + 3600)))"
  printf 'ORGANIZER:mailto:anna@example.org\r\n'
  for who in ben cem dana emil finn; do printf 'ATTENDEE:mailto:%s@example.org\r\n' "$who"; done
  printf 'END:VEVENT\r\nEND:VCALENDAR\r\n'
} | curl -sf -o /dev/null -u anna: -X PUT -H 'Content-Type: text/calendar' --data-binary @- "http://127.0.0.1:$port/anna/cal/jour.ics" ||
  fail "caldav: the event was not put"
install_copy "$WORK/caldav" "[Default]\nHourlyRate=80\nCountDown=1\nCalendarServer=http://127.0.0.1:$port/anna/cal/\nCalendarArm=0\n"
start_tarvo "$WORK/caldav"
wid=$(wait_window '^Tarvo$') || fail "caldav: no window"
qid=$(wait_window '^Kalender$' 30) || fail "caldav: no question at the meeting's start"
sleep 1
import -window "$qid" "$out/caldav-start.png"
keys "$qid" Escape
keys "$wid" ctrl+q
wait_exit "$TARVO_PID" 10
echo "$out/caldav-start.png"

# The history window over a month of meetings the meter's own code counted.
cmake --build "$here/build" --target fill_history >/dev/null
install_copy "$WORK/history"
"$here/build/bench/fill_history" "$WORK/history" 30 >/dev/null
start_tarvo "$WORK/history"
wid=$(wait_window '^Tarvo$') || fail "history: no window"
keys "$wid" ctrl+h
hid=$(wait_window '^Verlauf') || fail "history: no history window"
sleep 1
import -window "$hid" "$out/history.png"
keys "$wid" ctrl+q
wait_exit "$TARVO_PID" 10
echo "$out/history.png"

# The same window in English: counting down at 410 x 410, the strip opened, and the history.
# The history first: its filling leaves settings of its own, which the window's then replace.
install_copy "$WORK/en"
"$here/build/bench/fill_history" "$WORK/en" 30 >/dev/null
printf '[Default]\nLanguage=en\nHourlyRate=90\nAttendees=5\nBudget=150\nRemain=87,5\nWarning=5\nCountDown=1\n' >"$WORK/en/tarvo.ini"
start_tarvo "$WORK/en"
wid=$(wait_window '^Tarvo$') || fail "English: no window"
sleep 1
import -window "$wid" "$out/english.png"
keys "$wid" ctrl+k
sleep 0.5
xdotool key shift+Tab # out of the rate, so no selection shows
sleep 0.5
import -window "$wid" "$out/english-strip.png"
keys "$wid" ctrl+h
hid=$(wait_window '^History') || fail "English: no history window"
sleep 1
import -window "$hid" "$out/english-history.png"
keys "$wid" ctrl+q
wait_exit "$TARVO_PID" 10
echo "$out/english.png" "$out/english-strip.png" "$out/english-history.png"

# In English and in dollars: a meeting from a calendar file at 410 x 410, its name and people in the
# status bar, and a weekly meeting's question from the CalDAV calendar with its cost.
install_copy "$WORK/en-usd" '[Default]\nLanguage=en\nCurrency=USD\nHourlyRate=95\nCountDown=1\nTimeReset=1\n'
(cd "$WORK/en-usd" && exec ./tarvo --ics "$WORK/sprint.ics" >/dev/null 2>&1) &
TARVO_PID=$!
PIDS+=($TARVO_PID)
wid=$(wait_window '^Tarvo$') || fail "English meeting: no window"
xdotool windowsize --sync "$wid" 410 410
sleep 1
keys "$wid" ctrl+a
sleep 2.5
import -window "$wid" "$out/english-meeting.png"
keys "$wid" ctrl+q
wait_exit "$TARVO_PID" 10
echo "$out/english-meeting.png"
begins=$(($(date +%s) + 6))
{
  printf 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Tarvo//Screenshot//EN\r\nBEGIN:VEVENT\r\nUID:weekly\r\n'
  printf 'DTSTAMP:%s\r\nSUMMARY:Planning\r\nDTSTART:%s\r\nDTEND:%s\r\nRRULE:FREQ=WEEKLY\r\n' "$(stamp "$begins")" "$(stamp "$begins")" "$(stamp $((begins + 3600)))"
  printf 'ORGANIZER:mailto:anna@example.org\r\n'
  for who in ben cem dana emil finn; do printf 'ATTENDEE:mailto:%s@example.org\r\n' "$who"; done
  printf 'END:VEVENT\r\nEND:VCALENDAR\r\n'
} | curl -sf -o /dev/null -u anna: -X PUT -H 'Content-Type: text/calendar' --data-binary @- "http://127.0.0.1:$port/anna/cal/weekly.ics" ||
  fail "English caldav: the event was not put"
curl -sf -o /dev/null -u anna: -X DELETE "http://127.0.0.1:$port/anna/cal/jour.ics" || true
install_copy "$WORK/en-caldav" "[Default]\nLanguage=en\nCurrency=USD\nHourlyRate=80\nCountDown=1\nCalendarServer=http://127.0.0.1:$port/anna/cal/\nCalendarArm=0\n"
start_tarvo "$WORK/en-caldav"
wid=$(wait_window '^Tarvo$') || fail "English caldav: no window"
qid=$(wait_window '^Calendar$' 30) || fail "English caldav: no question at the meeting's start"
sleep 1
import -window "$qid" "$out/english-caldav-start.png"
keys "$qid" Escape
keys "$wid" ctrl+q
wait_exit "$TARVO_PID" 10
echo "$out/english-caldav-start.png"
