#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The second screen on a display of two monitors side by side: F12 puts the readouts alone, full
# screen and fitted, on the monitor the window is not on, following the meter; Escape closes it;
# the choice and the monitor are stored, and a start opens it again there.
source "$(dirname "$0")/lib.sh"
XVFB_SCREEN=2560x1024x24 XVFB_MORE=+xinerama XVFB_MONITORS="links:1280x1024+0+0 rechts:1280x1024+1280+0" start_display
dir=$WORK/tarvo
install_copy "$dir" '[Default]\nHourlyRate=3600\nBudget=500\n'
start_tarvo "$dir"
wid=$(wait_window '^Tarvo$') || fail "no window"
wait_for 5 money_reads "$wid" "500,00 €" || fail "money readout at start"

geometry() { xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} /Width:/{w=$NF} /Height:/{h=$NF} END{print w "x" h "+" x "+" y}'; }
# The shown window of a monitor's whole size: the second screen; sets SID.
second_on() { # geometry
  local w
  SID=
  for w in $(xdotool search --onlyvisible --name '^Tarvo$' 2>/dev/null || true); do
    [ "$(geometry "$w")" = "$1" ] && SID=$w && return 0
  done
  return 1
}
fullscreen() { xprop -id "$1" _NET_WM_STATE | grep -q FULLSCREEN; }

# The window is on the left monitor: F12 puts the readouts on the right one.
[[ "$(geometry "$wid")" =~ \+([0-9]+)\+ ]] && [ "${BASH_REMATCH[1]}" -lt 1280 ] || fail "the window is not on the left: $(geometry "$wid")"
keys "$wid" F12
wait_for 10 second_on 1280x1024+1280+0 || fail "no second screen on the right monitor"
wait_for 5 fullscreen "$SID" || fail "the second screen is not full screen: $(xprop -id "$SID" _NET_WM_STATE)"
grep -q '^SecondScreen=1' "$dir/tarvo.ini" && grep -q '^SecondScreenName=rechts' "$dir/tarvo.ini" ||
  fail "not stored: $(grep Second "$dir/tarvo.ini")"
pass "F12: the readouts alone, full screen on the right monitor, stored"

# It follows the meter: started, the money and the time read as the window's.
keys "$wid" ctrl+a
wait_for 5 money_between "$wid" 480 499.99 || fail "the meter did not start"
keys "$wid" ctrl+w # paused, so that both screens hold still
second_reads() {
  import -window root -crop 1280x1024+1280+0 +repage "$WORK/second.png" 2>/dev/null || return 1
  import -window "$wid" "$WORK/window.png" 2>/dev/null || return 1
  local sm st wm wt
  sm=$(ocr "$WORK/second.png" 1280x440+0+60 25%) st=$(ocr "$WORK/second.png" 1280x440+0+570 25%)
  wm=$(ocr "$WORK/window.png" 410x170+0+30) wt=$(ocr "$WORK/window.png" 410x150+0+230)
  echo "second $sm $st, window $wm $wt" >"$WORK/last-reading"
  [[ "$sm" =~ ^49[0-9],00\ €$ ]] && [ "$sm" = "$wm" ] && [ -n "$st" ] && [ "$st" = "$wt" ]
}
wait_for 5 second_reads || fail "the second screen does not read as the window"
pass "it follows the meter: $(cat "$WORK/last-reading")"
# Fitted: the money's digits fill most of the monitor's width.
convert "$WORK/second.png" -crop 1260x400+10+80 +repage -colorspace Gray -threshold 75% -negate -trim "$WORK/ink.png"
ink=$(identify -format '%w' "$WORK/ink.png")
[ "$ink" -gt 900 ] && [ "$ink" -lt 1260 ] || fail "the money's width on the second screen: $ink px of 1280"
cp "$WORK/second.png" "${SHOT_DIR:-$WORK}/second-screen.png" 2>/dev/null || true
pass "fitted: the money $ink px wide of 1280"

# Escape closes it, and that is stored.
keys "$SID" Escape
gone() { ! second_on 1280x1024+1280+0; }
wait_for 5 gone || fail "Escape left the second screen open"
wait_for 5 grep -q '^SecondScreen=0' "$dir/tarvo.ini" || fail "the closing was not stored"
pass "Escape closed it, stored"

# The window on the right monitor: the readouts go to the left one. Stored open, a start opens
# it again.
xdotool windowmove "$wid" 1700 300
wait_for 5 bash -c "xwininfo -id $wid | grep -q 'Absolute upper-left X:  *1[6-9][0-9][0-9]'" || fail "the window did not move"
keys "$wid" F12
wait_for 10 second_on 1280x1024+0+0 || fail "no second screen on the left monitor"
kill "$TARVO_PID"
wait_exit "$TARVO_PID" 10
grep -q '^SecondScreen=1' "$dir/tarvo.ini" || fail "open at the end, but not stored"
start_tarvo "$dir"
wid=$(wait_window '^Tarvo$') || fail "no window after the restart"
second_anywhere() { second_on 1280x1024+0+0 || second_on 1280x1024+1280+0; }
if ! wait_for 10 second_anywhere; then
  kill -0 "$TARVO_PID" 2>/dev/null && alive="still runs" || alive="ended"
  fail "the second screen did not open at the start (the program $alive; window $(geometry "$wid" 2>&1); its output: $(tail -n 5 "$dir/out.log" | tr '\n' ' '))"
fi
pass "beside a window on the right it goes left; stored open, it opened again at the start"
