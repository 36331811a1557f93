#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A window manager that starts after the window is shown (an autostart racing the program): once
# it states its frame, the window is centred and limited as an outer window, frame included; once
# the user has moved it, a later frame no longer moves it.
source "$(dirname "$0")/lib.sh"
start_display bare
dir=$WORK/tarvo
install_copy "$dir"
start_tarvo "$dir"
wid=$(wait_window '^Tarvo$') || fail "no window titled Tarvo"
wait_for 5 money_reads "$wid" "25,00 €" || fail "money readout at start"

openbox >/dev/null 2>&1 &
PIDS+=($!)
wait_for 10 bash -c "xprop -id $wid _NET_FRAME_EXTENTS | grep -q =" || fail "the window manager stated no frame"

outer() { # window -> sets OX OY OW OH
  client "$1"
  read -r l r t b < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  OX=$((CX - l)) OY=$((CY - t)) OW=$((CW + l + r)) OH=$((CH + t + b))
}
centred() {
  outer "$wid"
  dx=$((OX + OW / 2 - 640)) dy=$((OY + OH / 2 - 512))
  [ "${dx#-}" -le 1 ] && [ "${dy#-}" -le 1 ]
}
wait_for 5 centred || fail "outer window ${OW}x$OH+$OX+$OY is not centred after the frame came"
xdotool windowsize "$wid" 200 200
least() { outer "$wid"; [ "$OW" -eq 410 ] && [ "$OH" -eq 410 ]; }
wait_for 5 least || fail "made smaller, the outer window is ${OW}x$OH, not 410 x 410"
pass "a window manager starting late: the outer window is centred and no smaller than 410 x 410"

keys "$wid" ctrl+q
wait_exit "$TARVO_PID" 10; [ "$EXIT_CODE" = "0" ] || fail "Ctrl+Q gave $EXIT_CODE"
echo "1 passed, 0 failed"
