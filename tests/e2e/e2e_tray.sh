#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The notification area as a person uses it: minimise and close hide the window there, a click on
# the icon brings it back as it was, the icon's menu runs the meter while the window is hidden, the
# icon animates while the meter runs and comes back when the notification area restarts. Without
# a notification area minimise works as usual and close reports that the icon cannot be made.
source "$(dirname "$0")/lib.sh"
start_display
dir=$WORK/tarvo
install_copy "$dir" '[Default]\nHourlyRate=3600\nBudget=500\n'
start_tarvo "$dir"
wid=$(wait_window '^Tarvo$') || fail "no window"
wait_for 5 money_reads "$wid" "500,00 €" || fail "money readout at start"

mapped() { viewable "$wid"; }
icon_image() { # a checksum of the icon's pixels
  import -window root "$WORK/root.png"
  convert "$WORK/root.png" -crop 16x16+$((IX - 8))+$((IY - 8)) +repage rgb:- | md5sum
}

keys "$wid" ctrl+k
wait_for 5 strip_shown "$wid" || fail "Ctrl+K showed no strip"
eval "$(xdotool getwindowgeometry --shell "$wid")"
size="${WIDTH}x$HEIGHT"
xdotool windowminimize "$wid"
wait_for 5 bash -c "! xwininfo -id $wid | grep -q IsViewable" || fail "minimise left the window on the screen"
wait_for 5 icon || fail "minimise showed no icon in the notification area"
import -window root "$WORK/tray.png"
pass "minimise: the window is hidden and the icon is in the notification area"

click_back "$wid" || fail "a click on the icon did not bring the window back"
wait_for 5 strip_shown "$wid" || fail "the strip is not shown"
[ "${CW}x$CH" = "$size" ] || fail "the window came back as ${CW}x$CH, not $size"
screenshot "$wid" "$WORK/restored.png"
wait_for 3 bash -c "! xwininfo -root -tree | grep -A3 '\"panel\"' | grep -q '\"Tarvo\"'" || fail "the icon stayed"
pass "a click on the icon brings the window back with its size and the strip, and removes the icon"

# With "Schließen in den Tray" the close command hides the window too.
keys "$wid" ctrl+a
wait_for 4 money_between "$wid" 490 499 || fail "the meter does not run"
keys "$wid" ctrl+k # Start hid the strip
wait_for 5 strip_shown "$wid" || fail "Ctrl+K showed no strip"
xdotool mousemove $((CX + 12)) $((CY + CH - 23 - STRIP + 3 + STRIP_BOTTOM_ROW + 9)) click 1
wait_for 3 ini_is "$dir" TrayClose 1 || fail "the box was not ticked"
wmctrl -i -c "$wid"
wait_for 5 icon || fail "close with the box showed no icon"
# The icon may come a moment before the window is unmapped.
hidden() { ! mapped; }
wait_for 5 hidden || fail "close with the box left the window on the screen"
kill -0 "$TARVO_PID" || fail "close with the box ended the program"
pass "close with \"Schließen in den Tray\" hides the window in the notification area"

# Running and hidden: the icon alternates; "Stop" freezes it, "Start" animates it again.
animated() { # more than one image in about a second
  local seen=()
  icon || return 1 # where the panel has put the icon by now
  for _ in 1 2 3 4 5; do seen+=("$(icon_image)"); sleep 0.15; done
  [ "$(printf '%s\n' "${seen[@]}" | sort -u | wc -l)" -gt 1 ]
}
wait_for 3 animated || fail "the icon does not animate while the meter runs"
program_windows() { xdotool search --onlyvisible --class '^Tarvo$' 2>/dev/null | sort | tr '\n' ' ' || true; }
tray_menu() { # keys to the item: Down for the first (Beenden, Start, Stop, Verlauf), Up from the last
  local before
  before=$(program_windows)
  xdotool mousemove "$IX" "$IY" click 3
  menu_open() { [ "$(program_windows)" != "$before" ]; }
  wait_for 5 menu_open || fail "a right click on the icon opened no menu"
  xdotool key "$@" Return
}
tray_menu Up Up # Stop
still() { ! animated; }
wait_for 3 still || fail "Stop in the icon's menu did not freeze the icon"
still=$(icon_image)
sleep 1.2
[ "$(icon_image)" = "$still" ] || fail "the frozen icon changed"
tray_menu Up Up Up # Start
wait_for 3 animated || fail "Start in the icon's menu did not animate the icon again"
pass "hidden: the icon animates while the meter runs, Stop freezes it, Start animates it again"

# The notification area goes away and comes back: the icon is shown again.
stop_tray
sleep 0.5
start_tray
wait_for 10 icon || fail "the icon did not come back to the new notification area"
pass "the icon comes back when the notification area restarts"

sleep 2 # the meter counts while hidden
icon || fail "the icon is gone before Beenden"
tray_menu Down # Beenden
wait_exit "$TARVO_PID" 10; [ "$EXIT_CODE" = "0" ] || fail "Beenden from the icon's menu gave $EXIT_CODE"
remain=$(ini_value "$dir" Remain)
awk "BEGIN{exit !($remain <= 495)}" || fail "the meter did not count while hidden (Remain=$remain)"
pass "Beenden in the icon's menu saves the run counted while hidden (Remain=$remain)"

# The notification area goes away for good while the window is hidden in it: the window comes back.
start_tarvo "$dir"
wid=$(wait_window '^Tarvo$') || fail "no window for the vanishing notification area"
wait_for 5 mapped || fail "the window is not shown before the notification area vanishes"
xdotool windowminimize "$wid"
wait_for 5 bash -c "! xwininfo -id $wid | grep -q IsViewable" || fail "minimise did not hide the window"
wait_for 5 icon || fail "no icon before the notification area vanishes"
stop_tray
wait_for 15 mapped || fail "the window stayed hidden after the notification area went away"
pass "when the notification area goes away, the hidden window comes back"
keys "$wid" ctrl+q
wait_exit "$TARVO_PID" 10; [ "$EXIT_CODE" = "0" ] || fail "Ctrl+Q gave $EXIT_CODE"

# No notification area at all.
stop_tray
sleep 0.5
start_tarvo "$dir"
wid=$(wait_window '^Tarvo$') || fail "no window without a notification area"
sleep 0.5
xdotool windowminimize "$wid"
wait_for 5 bash -c "xprop -id $wid WM_STATE | grep -q Iconic" || fail "without a notification area minimise did not minimise"
kill -0 "$TARVO_PID" || fail "the program ended"
xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || wmctrl -i -a "$wid"
wait_for 5 mapped || fail "the minimised window did not come back"
pass "without a notification area minimise minimises the window as usual"
wmctrl -i -c "$wid"
expect_box "$wid" "kann nicht erstellt werden" "close with the box and no notification area"
box=$BOX
mapped || fail "the window was hidden without an icon"
pass "close with the box and no notification area: \"Shell-Benachrichtigungssymbol kann nicht erstellt werden\", the window stays"
cp "$WORK"/*.png "${SHOTS:-$WORK}/" 2>/dev/null || true
keys "$box" Return
keys "$wid" ctrl+q
wait_exit "$TARVO_PID" 10; [ "$EXIT_CODE" = "0" ] || fail "Ctrl+Q gave $EXIT_CODE"
echo "1 passed, 0 failed"
