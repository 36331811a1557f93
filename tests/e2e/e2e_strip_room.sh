#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The configuration strip gives its room back under a window manager: the window grows to show it
# and returns to the size it had, whichever way the strip is hidden (Ctrl+K again, Start, the menu's
# "Konfiguration"). A window the user made larger meanwhile keeps its size.
source "$(dirname "$0")/lib.sh"
start_display
dir=$WORK/tarvo
install_copy "$dir" '[Default]\nHourlyRate=60\nBudget=600\n'
start_tarvo "$dir"
wid=$(wait_window '^Tarvo$') || fail "no window titled Tarvo"
wait_for 5 bash -c "xprop -id $wid _NET_FRAME_EXTENTS | grep -q =" || fail "no frame"

size_is() { client "$1"; [ "${CW}x$CH" = "$2" ]; } # window WxH
program_windows() { xdotool search --onlyvisible --class '^Tarvo$' 2>/dev/null | sort | tr '\n' ' ' || true; }
menu_item() { # window key: the window's menu by a right click on the time readout, then the item's key
  local before
  before=$(program_windows)
  client "$1"
  xdotool mousemove $((CX + 200)) $((CY + CH / 2 + 60)) click 3
  menu_open() { [ "$(program_windows)" != "$before" ]; }
  wait_for 5 menu_open || fail "a right click opened no menu"
  xdotool key "$2"
}
client "$wid"
start_size=${CW}x$CH

for way in ctrl+k start menu; do
  keys "$wid" ctrl+k
  wait_for 5 strip_shown "$wid" || fail "$way: Ctrl+K showed no strip"
  client "$wid"
  grown=${CW}x$CH
  [ "$grown" != "$start_size" ] || fail "$way: the window did not grow for the strip (${grown})"
  case $way in
    ctrl+k) keys "$wid" ctrl+k ;;
    start) keys "$wid" ctrl+a ;;
    menu) menu_item "$wid" k ;;
  esac
  hidden() { ! strip_shown "$1"; }
  wait_for 5 hidden "$wid" || fail "$way: the strip stayed"
  wait_for 5 size_is "$wid" "$start_size" ||
    fail "$way: the strip hidden, the window is ${CW}x$CH, not $start_size as before it (${grown} with it)"
  [ "$way" != start ] || keys "$wid" ctrl+w
  pass "hidden by $way, the strip gave its room back ($grown to $start_size)"
done

# Made taller by the user while the strip shows: the window keeps that size.
keys "$wid" ctrl+k
wait_for 5 strip_shown "$wid" || fail "Ctrl+K showed no strip"
client "$wid"
tall=$((CH + 100))
xdotool windowsize "$wid" "$CW" "$tall"
wait_for 5 size_is "$wid" "${CW}x$tall" || fail "the window did not take the user's height"
keys "$wid" ctrl+k
wait_for 5 hidden "$wid" || fail "the strip stayed"
size_is "$wid" "${CW}x$tall" || fail "the user's ${CW}x$tall became ${CW}x$CH when the strip hid"
pass "a size the user chose stays when the strip hides"

keys "$wid" ctrl+q
wait_exit "$TARVO_PID" 10
[ "$EXIT_CODE" = 0 ] || fail "Ctrl+Q did not end the program (exit $EXIT_CODE)"
