#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The status bar as a person sees it: the hint with the waiting suffix on the left, today's date in
# German and the time moving each second on the right; and the lock keys read from the display.
source "$(dirname "$0")/lib.sh"
KEYSTATUS=$2
start_display

[ "$("$KEYSTATUS")" = "[             ]" ] || fail "keys off: $("$KEYSTATUS")"
xdotool key Caps_Lock
[ "$("$KEYSTATUS")" = "[    CAPS     ]" ] || fail "Caps Lock on: $("$KEYSTATUS")"
xdotool key Num_Lock
[ "$("$KEYSTATUS")" = "[NUM CAPS     ]" ] || fail "Num and Caps Lock on: $("$KEYSTATUS")"
xdotool key Caps_Lock Num_Lock
[ "$("$KEYSTATUS")" = "[             ]" ] || fail "keys off again: $("$KEYSTATUS")"
pass "the key status cell follows Num Lock and Caps Lock"

strip() { # window file -> the status bar's text
  import -window "$1" "$2"
  local h
  h=$(identify -format '%h' "$2")
  convert "$2" -crop "$(identify -format '%w' "$2")x26+0+$((h - 26))" +repage -colorspace Gray -resize 300% -normalize "$WORK/strip.png"
  tesseract "$WORK/strip.png" stdout --psm 7 2>/dev/null | head -n1
}

days=(Montag Dienstag Mittwoch Donnerstag Freitag Samstag Sonntag)
months=(Januar Februar März April Mai Juni Juli August September Oktober November Dezember)
dir=$WORK/tarvo
install_copy "$dir"
start_tarvo "$dir"
wid=$(wait_window '^Tarvo$') || fail "no window"
xdotool windowsize --sync "$wid" 720 410
sleep 0.5
first=$(strip "$wid" "$WORK/bar1.png")
today="${days[$(($(date +%u) - 1))]}, $(date +%d). ${months[$((10#$(date +%m) - 1))]} $(date +%Y)"
# OCR may read an umlaut as its base letter: any character stands for one.
today_pattern=${today//ä/?}
[[ $first == "Steuerung: Rechtsklick | Hilfe: Logo oben | WARTE "$today_pattern" "[0-2][0-9]:[0-5][0-9]:[0-5][0-9] ]] ||
  fail "status bar reads: $first (expected the hint, | WARTE, $today and the time)"
pass "status bar: $first"
sleep 1.2
second=$(strip "$wid" "$WORK/bar2.png")
[ "${second##* }" != "${first##* }" ] || fail "the time did not move: $first / $second"
pass "a second later: ${second##* }"

# At the start size the date gives way to the hint: "| WARTE" is read whole, the time beside it.
xdotool windowsize --sync "$wid" 410 410
# The bar is read until the relayout after the resize is drawn: the hint whole, then the time
# (perhaps after the short date).
narrow() { # -> the bar's text at 410 in NARROW
  NARROW=$(strip "$wid" "$WORK/bar-narrow.png")
  [[ $NARROW == "Steuerung: Rechtsklick | Hilfe: Logo oben | WARTE "* ]] &&
    [[ ${NARROW#*WARTE } =~ ^([A-Z][a-z],\ [0-3][0-9]\.[01][0-9]\.20[0-9][0-9]\ )?[0-2][0-9]:[0-5][0-9]:[0-5][0-9]$ ]]
}
wait_for 5 narrow || fail "at 410 pixels the status bar reads: $NARROW (expected the hint whole, then the time, perhaps after the short date)"
pass "at 410 pixels: $NARROW"
xdotool windowsize --sync "$wid" 720 410

keys "$wid" ctrl+a
sleep 0.5
running=$(strip "$wid" "$WORK/bar3.png")
[[ $running == "Steuerung: Rechtsklick | Hilfe: Logo oben "$today_pattern" "* ]] || fail "running status bar reads: $running"
pass "running: the hint without | WARTE"
keys "$wid" ctrl+q
echo "1 passed, 0 failed"
