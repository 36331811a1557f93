#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Rates by role in the real program: two roles, 3 × 80 € and 2 × 120 €, over a budget of 600 €
# read 01:15:00; "Rollen…" opens their dialog from the strip, which Escape closes with nothing
# changed, also after its cells are walked by Tab; the stretch they count is in the history with
# their sum and people and no role's rate.
source "$(dirname "$0")/lib.sh"
start_display
dir=$WORK/tarvo
install_copy "$dir" '[Default]\nHourlyRate=25\nAttendees=4\nBudget=600\nCountDown=1\nTimestop=0\n[Roles]\nName1=Entwicklung\nRate1=80\nPeople1=3\nName2=Leitung\nRate2=120\nPeople2=2\n'
start_tarvo "$dir"
wid=$(wait_window '^Tarvo$') || fail "no window titled Tarvo"
reads() { # geometry text
  import -window "$wid" "$WORK/window.png" 2>/dev/null || return 1
  ocr "$WORK/window.png" "$1" >"$WORK/last-reading"
  [ "$(cat "$WORK/last-reading")" = "$2" ]
}
wait_for 5 reads 410x152+0+235 "01:15:00" || fail "two roles over 600 € read $(cat "$WORK/last-reading"), not 01:15:00"
reads 410x170+0+30 "600,00 €" || fail "the money reads $(cat "$WORK/last-reading")"
pass "3 × 80 € and 2 × 120 € over 600 €: 600,00 € and 01:15:00"

# The strip's last control is "Rollen…": Shift+Tab from the rate reaches it, Space opens the dialog.
before=$(cat "$dir/tarvo.ini")
keys "$wid" ctrl+k
xdotool key shift+Tab
sleep 0.2
xdotool key space
rid=$(wait_window '^Rollen') || fail "Rollen… opened no dialog"
keys "$rid" Escape
closed() { ! xdotool search --onlyvisible --name "^Rollen" >/dev/null 2>&1; }
wait_for 5 closed || fail "Escape did not close the dialog"
[ "$(cat "$dir/tarvo.ini")" = "$before" ] || fail "the dialog closed by Escape changed the settings file"
pass "Rollen… from the strip opens the dialog; Escape closes it, nothing changed"

# Tab twice from the first cell: the count cell is being edited, the program goes on (this once
# ended in endless recursion); Escape drops the cell's edit, a second one the dialog, the file as
# it was.
keys "$wid" space
rid=$(wait_window '^Rollen') || fail "Rollen… did not open again from its button"
keys "$rid" Tab Tab 7
keys "$rid" Escape
kill -0 "$TARVO_PID" 2>/dev/null || fail "the program ended after Tab twice in the dialog"
xdotool search --onlyvisible --name "^Rollen" >/dev/null 2>&1 || fail "the first Escape closed the dialog, not the cell"
keys "$rid" Escape
wait_for 5 closed || fail "the second Escape did not close the dialog"
kill -0 "$TARVO_PID" 2>/dev/null || fail "the program ended"
[ "$(cat "$dir/tarvo.ini")" = "$before" ] || fail "a count typed and dropped changed the settings file"
pass "Tab twice, a count typed: the program goes on; Escape twice drops it all"

# Two seconds counted: 480 € an hour is 0,1333 € a second.
keys "$wid" ctrl+k
keys "$wid" ctrl+a
counted() { reads 410x152+0+235 "" ; [[ "$(cat "$WORK/last-reading")" =~ ^01:14:[0-5][0-9]$ ]]; }
wait_for 8 counted || fail "the meter did not count: $(cat "$WORK/last-reading")"
keys "$wid" ctrl+w
row() { (cd "$dir" && ./tarvo --export-csv - 2>/dev/null) | tail -n +2 | tr -d '\r' | head -n1; }
wait_for 5 bash -c "[ -n \"\$(cd '$dir' && ./tarvo --export-csv - 2>/dev/null | tail -n +2)\" ]" || fail "no history row"
IFS=';' read -r -a f <<<"$(row)"
[ "${f[7]}" = "" ] && [ "${f[8]}" = 5 ] && [ "${f[12]}" = "480,00" ] ||
  fail "the row: rate '${f[7]}', attendees '${f[8]}', sum '${f[12]}' ($(row))"
(cd "$dir" && ./tarvo --export-csv -) | grep -qE '(^|;)(80|120),00(;|$)' && fail "a role's rate is in the export"
pass "the row counted by roles: no rate per attendee, 5 people, 480,00 € an hour in all; no role's rate"
