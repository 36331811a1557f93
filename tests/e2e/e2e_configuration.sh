#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The configuration strip as a person uses it: Ctrl+K, click into the rate, type, Tab through the
# budget and the time limit, tick "Zeitlimit", start, read the readouts; quit and find it all again.
# Also the window's outer size and place under a window manager.
source "$(dirname "$0")/lib.sh"
start_display
dir=$WORK/tarvo
install_copy "$dir"
start_tarvo "$dir"
wid=$(wait_window '^Tarvo$') || fail "no window titled Tarvo"
wait_for 5 money_reads "$wid" "25,00 €" || fail "money readout at start"

# The frame counts: outer size at least 410 x 410, centred on the 1280 x 1024 screen.
outer() { # window -> sets OX OY OW OH
  client "$1"
  read -r l r t b < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  OX=$((CX - l)) OY=$((CY - t)) OW=$((CW + l + r)) OH=$((CH + t + b))
}
wait_for 5 bash -c "xprop -id $wid _NET_FRAME_EXTENTS | grep -q =" || fail "no frame"
sleep 0.3
outer "$wid"
[ "$OW" -ge 410 ] && [ "$OH" -ge 410 ] || fail "outer window ${OW}x$OH is under 410 x 410"
dx=$((OX + OW / 2 - 640)) dy=$((OY + OH / 2 - 512))
[ "${dx#-}" -le 1 ] && [ "${dy#-}" -le 1 ] || fail "outer window ${OW}x$OH+$OX+$OY is not centred"
xdotool windowsize "$wid" 200 200
sleep 0.5
outer "$wid"
[ "$OW" -eq 410 ] && [ "$OH" -eq 410 ] || fail "made smaller, the outer window is ${OW}x$OH, not 410 x 410"
pass "outer window centred, and no smaller than 410 x 410 with its frame"
xdotool windowsize "$wid" 410 410
sleep 0.3

keys "$wid" ctrl+k
wait_for 5 strip_shown "$wid" || fail "Ctrl+K showed no strip"
outer "$wid"
screenshot "$wid" "$WORK/strip.png"
# The rate box: left column of inputs, first row of the strip above the 23-pixel status bar.
xdotool mousemove $((CX + 115)) $((CY + CH - 23 - STRIP + 24)) click 1
sleep 0.2
xdotool key --clearmodifiers End shift+Home
xdotool type --delay 30 "60"
xdotool key Tab
xdotool type --delay 30 "120"
# Past the attendees to "Zeitlimit".
xdotool key Tab Tab space
sleep 0.3
wait_for 3 ini_is "$dir" Timestop 1 || fail "ticking Zeitlimit did not switch the mode"
xdotool key Tab Tab Tab
xdotool type --delay 30 "30"
xdotool key Tab
wait_for 3 ini_is "$dir" Min 30 || fail "the minutes were not stored"
[ "$(ini_value "$dir" HourlyRate)" = "60" ] || fail "rate stored as $(ini_value "$dir" HourlyRate)"
[ "$(ini_value "$dir" Budget)" = "120" ] || fail "budget stored as $(ini_value "$dir" Budget)"
pass "rate 60, budget 120, Zeitlimit and 30 minutes typed and stored"

keys "$wid" ctrl+a
time_reads() { # window pattern
  import -window "$1" "$WORK/poll.png" 2>/dev/null || return 1
  [[ "$(ocr "$WORK/poll.png" "410x357+0+30")" =~ ^$2$ ]]
}
wait_for 8 time_reads "$wid" "00:29:5[0-9]" || fail "the time readout does not count down from 30 minutes"
screenshot "$wid" "$WORK/timelimit.png"
ocr "$WORK/timelimit.png" 410x30+0+0 100% | grep -q "Restzeit" || fail "the time header is not on top"
pass "started: the time-limit look with only the time readout counting down from 00:30:00"

keys "$wid" ctrl+q
wait_exit "$TARVO_PID" 10; [ "$EXIT_CODE" = "0" ] || fail "Ctrl+Q gave $EXIT_CODE"
start_tarvo "$dir"
wid=$(wait_window '^Tarvo$') || fail "no window at the next start"
# "Zeit Reset" is set: the time-limit run starts again from its full 30 minutes.
wait_for 5 time_reads "$wid" "00:30:00" || fail "the next start does not show the time limit"
screenshot "$wid" "$WORK/again.png"
ocr "$WORK/again.png" 410x30+0+0 100% | grep -q "Restzeit" || fail "the next start lost the time-limit look"
keys "$wid" ctrl+k
# Ctrl+K went into the rate with its text selected, ready to be typed over: back out of it, to read
# the boxes without a selection or a cursor.
xdotool key shift+Tab
outer "$wid"
top=$((CH - 23 - STRIP + 3))
box_text() { # geometry within the strip's panel
  local g=$1
  convert "$WORK/again-strip.png" -crop "${g%%+*}+${g#*+}" +repage -colorspace Gray -resize 400% \
    -threshold 85% png:- | tesseract - - --psm 7 2>/dev/null | tr -d ' '
}
# Inside each box's border; greyed text of a disabled box counts too. Read until the strip is drawn
# and the rate has lost its selection.
strip_holds() {
  screenshot "$wid" "$WORK/again-strip.png" || return 1
  STRIP_TEXT="$(box_text "73x15+88+$((top + 14))") $(box_text "73x15+88+$((top + 40))") $(box_text "38x15+349+$((top + 40))")"
  [ "$STRIP_TEXT" = "60,00€ 120,00€ 30m" ]
}
STRIP_TEXT=
wait_for 5 strip_holds || fail "the strip shows \"$STRIP_TEXT\" where 60,00€ 120,00€ 30m belong"
pass "the next start shows the time-limit look and the strip holds 60,00€, 120,00€ and 30 m"
cp "$WORK"/*.png "${SHOTS:-$WORK}/" 2>/dev/null || true
keys "$wid" ctrl+q
wait_exit "$TARVO_PID" 10; [ "$EXIT_CODE" = "0" ] || fail "the second Ctrl+Q gave $EXIT_CODE"
echo "1 passed, 0 failed"
