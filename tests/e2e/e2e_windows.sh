#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows program under Wine as a person drives it: it starts and shows its readouts, Ctrl+A
# counts, Ctrl+W pauses with the run in the INI file beside it, a second start is refused with
# the program's message, tarvo.exe --status answers from the running copy, and minimised it goes into the notification area and comes back at a
# click. Arguments: tarvo.exe and the Windows toolchain's prefix.
source "$(dirname "$0")/lib.sh"
prefix=$2
build=$WORK
source "$(dirname "$0")/../../scripts/windows-env.sh"
start_display
# Wine's first start in a fresh prefix sets it up, and its desktop process takes the display it
# finds then: on the test's display, before anything is timed. Its server ends with the test.
trap 'WINEPREFIX=$WINEPREFIX /usr/lib/wine/wineserver -k 2>/dev/null; cleanup' EXIT
# Wine takes its locale from the C library, which may have no German one: made for the test.
mkdir -p "$WORK/locale" && localedef -i de_DE -f UTF-8 "$WORK/locale/de_DE.UTF-8" 2>/dev/null || fail "no German locale could be made"
german=(env LOCPATH="$WORK/locale" LC_ALL=de_DE.UTF-8)
"${german[@]}" timeout 120 /usr/lib/wine/wine64 wineboot -i >/dev/null 2>&1 || fail "Wine's prefix was not set up"
dir=$WORK/tarvo
mkdir -p "$dir"
cp "$PROGRAM" "$dir/tarvo.exe"
printf '[Default]\r\nHourlyRate=3600\r\nBudget=3\r\n' >"$dir/tarvo.ini"
start_wine() { # pid in WINE_PID
  (cd "$dir" && exec "${german[@]}" timeout -k 5 300 /usr/lib/wine/wine64 ./tarvo.exe >>"$dir/out.log" 2>&1) &
  WINE_PID=$!
  PIDS+=($WINE_PID)
}
start_wine
first=$WINE_PID
wid=$(wait_window '^Tarvo$' 30) || fail "no window titled Tarvo"
wait_for 10 money_reads "$wid" "3,00 €" || fail "money readout at start"
pass "tarvo.exe shows its window with 3,00 €"

keys "$wid" ctrl+a
wait_for 6 money_between "$wid" 0 2 || fail "no tick after Ctrl+A"
pass "Ctrl+A starts the meter: the readout counts down"

keys "$wid" ctrl+w
# Wine's ReplaceFileW leaves a moment without the file: the grep is asked again.
wait_for 5 grep -qs '^Remain=[0-2]' "$dir/tarvo.ini" || fail "Warten did not save the run beside the program"
remain=$(ini_value "$dir" Remain)
pass "Ctrl+W pauses, and tarvo.ini beside tarvo.exe holds Remain=$remain"

# The command line reaches the running copy at its session door.
status=$(cd "$dir" && "${german[@]}" timeout 30 /usr/lib/wine/wine64 ./tarvo.exe --status 2>/dev/null | tr -d '\r')
[ "$status" = "$(printf 'waiting\t%s,00 €\t00:00:0%s' "$remain" "$remain")" ] || fail "--status said: $status"
pass "tarvo.exe --status answers from the running copy: $status"

start_wine
second=$WINE_PID
refused() {
  local w
  # Any shown window but the first copy's: the box's title is Windows' own word for it.
  for w in $(xdotool search --onlyvisible --name '.' 2>/dev/null || true); do
    [ "$w" = "$wid" ] && continue
    window_says "$w" "bereits gestartet" && BOX=$w && return 0
  done
  return 1
}
wait_for 20 refused || fail "the second start showed no refusal: $(cat "$WORK/says.txt" 2>/dev/null)"
keys "$BOX" Return
wait_exit "$second" 20
[ "$EXIT_CODE" = 0 ] || fail "the refused copy did not end (exit $EXIT_CODE)"
kill -0 "$first" 2>/dev/null || fail "the first copy ended with the second"
pass "a second start is refused with \"Der Tarvo ist bereits gestartet!\" and ends"

xdotool windowminimize "$wid"
wait_for 10 bash -c "! xwininfo -id $wid | grep -q IsViewable" || fail "minimise left the window on the screen"
wait_for 10 icon || fail "minimise showed no icon in the notification area"
pass "minimised, the window is hidden and its icon is in the notification area"
# Wine may show the window again in an X window of its own: the shown window titled Tarvo is
# looked for, not the first one's id. Clicked until it is back, three times at most.
# Wine's icon sits in the panel in a window of Wine's explorer, named or not.
wine_icon() {
  local line
  line=$(xwininfo -root -tree | awk '/"panel": \("panel" "trayer"\)/{p=1; next} p && /"explorer.exe"|"Tarvo"/{print; exit}')
  [ -n "$line" ] || return 1
  read -r IX IY < <(sed 's/.* +\([0-9-]*\)+\([0-9-]*\)$/\1 \2/' <<<"$line")
  IX=$((IX + 10)) IY=$((IY + 11))
}
back=
for clicks in 1 1 2; do
  wine_icon || true
  xdotool mousemove "$IX" "$IY" click --repeat "$clicks" --delay 100 1
  back=$(wait_window '^Tarvo$' 3) && break
done
[ -n "$back" ] || fail "a click on the icon did not bring the window back"
wid=$back
wait_for 5 money_reads "$wid" "$remain,00 €" || fail "the window came back without its readout"
pass "a click on the icon brings the window back with the paused run"

keys "$wid" ctrl+q
wait_exit "$first" 20
[ "$EXIT_CODE" = 0 ] || fail "Beenden did not end the program (exit $EXIT_CODE)"
grep -q "^Remain=$remain" "$dir/tarvo.ini" || fail "the paused run is no longer in the INI file"
pass "Beenden ends it, the run kept"
