#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The window comes back from the notification area as it went: maximised, full screen, or normal
# with its size and place; each a few times over, and once after the window manager restarted while
# the window was away. TRAY_STATES names one of the three (normal, maximised, fullscreen) to try
# it alone, so that the three run side by side; unset, all three are tried.
source "$(dirname "$0")/lib.sh"
part() { [ -z "${TRAY_STATES:-}" ] || [ "$TRAY_STATES" = "$1" ]; }
start_display
dir=$WORK/tarvo
install_copy "$dir" '[Default]\nHourlyRate=3600\nBudget=500\n'
start_tarvo "$dir"
wid=$(wait_window '^Tarvo$') || fail "no window"
wait_for 5 money_reads "$wid" "500,00 €" || fail "money readout at start"

unmapped() { ! viewable "$wid"; }
states() { xprop -id "$wid" _NET_WM_STATE 2>/dev/null | sed 's/.*= *//'; }
has_state() { states | grep -q "$1"; }
lacks_states() { ! states | grep -q 'MAXIMIZED\|FULLSCREEN'; }
geometry() { xwininfo -id "$wid" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} /Width:/{w=$NF} /Height:/{h=$NF} END{print w "x" h "+" x "+" y}'; }
away_and_back() { # what
  xdotool windowminimize "$wid"
  wait_for 5 unmapped || fail "$1: minimise left the window on the screen"
  wait_for 5 icon || fail "$1: no icon in the notification area"
  [ "${2:-}" = restart-wm ] && restart_wm
  click_back "$wid" || fail "$1: a click on the icon did not bring the window back"
}
restart_wm() {
  openbox --restart >/dev/null 2>&1 || fail "openbox --restart"
  sleep 1
  wait_for 10 bash -c "xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'" || fail "the window manager did not come back"
}

# Normal, moved and resized by the user.
if part normal; then
xdotool windowsize "$wid" 520 470
xdotool windowmove "$wid" 130 90
sleep 0.5
normal=$(geometry)
for try in 1 2 3; do
  away_and_back "normal, try $try"
  wait_for 3 lacks_states || fail "normal came back as $(states)"
  wait_for 3 bash -c "[ \"\$(xwininfo -id $wid | awk '/Width:/{w=\$NF} /Height:/{h=\$NF} END{print w \"x\" h}')\" = \"${normal%%+*}\" ]" ||
    fail "normal, try $try: came back as $(geometry), went as $normal"
  [ "$(geometry)" = "$normal" ] || fail "normal, try $try: came back at $(geometry), went at $normal"
done
pass "normal: back three times at $normal"
fi

if part maximised; then
wmctrl -i -r "$wid" -b add,maximized_vert,maximized_horz
wait_for 5 has_state MAXIMIZED_HORZ || fail "the window did not maximise"
sleep 0.3
maximised=$(geometry)
for try in 1 2 3 4 5; do
  away_and_back "maximised, try $try"
  wait_for 5 has_state MAXIMIZED_HORZ && has_state MAXIMIZED_VERT || fail "maximised, try $try: came back as $(states) $(geometry)"
  wait_for 3 bash -c "[ \"\$(xwininfo -id $wid | awk '/Width:/{print \$NF}')\" = \"${maximised%%x*}\" ]" ||
    fail "maximised, try $try: came back as $(geometry), went as $maximised"
done
pass "maximised: back maximised five times ($maximised)"

away_and_back "maximised, the window manager restarted" restart-wm
wait_for 5 has_state MAXIMIZED_HORZ || fail "after the window manager's restart: came back as $(states) $(geometry)"
pass "maximised: back maximised after the window manager restarted"
wmctrl -i -r "$wid" -b remove,maximized_vert,maximized_horz
wait_for 5 lacks_states || fail "the window did not leave maximised"
fi

if part fullscreen; then
keys "$wid" F11
wait_for 5 has_state FULLSCREEN || fail "F11 did not make the window full screen"
for try in 1 2 3; do
  away_and_back "full screen, try $try"
  wait_for 5 has_state FULLSCREEN || fail "full screen, try $try: came back as $(states) $(geometry)"
done
keys "$wid" F11
wait_for 5 lacks_states || fail "F11 did not leave full screen"
pass "full screen: back full screen three times, F11 leaves it"
fi
