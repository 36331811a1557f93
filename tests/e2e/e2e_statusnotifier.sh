#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The notification-area icon on a desktop whose panel is a StatusNotifierItem host (KDE Plasma,
# GNOME with its AppIndicator extension, the wlroots panels): on a session bus with a watcher the
# item registers when the window is hidden, with its title, themed icon name, pictures, live
# tooltip and menu; the menu's Stop and Start run the meter, and activating it brings the window back.
source "$(dirname "$0")/lib.sh"
start_display
"$SNIWATCHER" serve "$WORK/items" >"$WORK/sni.out" 2>&1 &
PIDS+=($!)
wait_for 5 grep -q ready "$WORK/sni.out" || fail "the watcher did not start"
dir=$WORK/tarvo
install_copy "$dir" '[Default]\nHourlyRate=3600\nBudget=500\nCountDown=1\nTimeReset=1\n'
start_tarvo "$dir"
wid=$(wait_window '^Tarvo$') || fail "no window"
wait_for 5 money_reads "$wid" "500,00 €" || fail "money readout at start"
[ -s "$WORK/items" ] && fail "an item registered while the window is shown: $(cat "$WORK/items")"

keys "$wid" ctrl+a
wait_for 6 money_between "$wid" 0 498 || fail "the meter does not count"
xdotool windowminimize "$wid"
wait_for 5 bash -c "! xwininfo -id $wid | grep -q IsViewable" || fail "minimise left the window on the screen"
wait_for 5 test -s "$WORK/items" || fail "no StatusNotifierItem registered with the watcher"
read -r service path <"$WORK/items"
item() { "$SNIWATCHER" show "$service" "$path" >"$WORK/item.txt" 2>&1; }
says() { item && grep -qx "$1" "$WORK/item.txt"; }
# The pictures alternate while the meter runs: the still one carries the theme's name.
wait_for 3 says "IconName=org.tarvo.Tarvo" || fail "no themed icon name: $(cat "$WORK/item.txt")"
for line in "Title=Tarvo" "Id=Tarvo" "Status=Active" "IconPixmap=16x16,22x22,24x24,32x32,48x48,64x64"; do
  grep -qx "$line" "$WORK/item.txt" || fail "the item lacks $line: $(cat "$WORK/item.txt")"
done
menu=$(sed -n 's/^Menu=//p' "$WORK/item.txt")
for entry in Start Stop Verlauf Beenden; do
  grep -q "\(^\||\)$entry\(|\|$\)" <<<"$menu" || fail "the menu lacks $entry: $menu"
done
pass "hidden, the item registers: title Tarvo, icon name tarvo, pictures 16 to 64, menu $menu"

# The tooltip carries the running amount and time, and follows the meter.
tip() { item && sed -n 's/^ToolTip=Tarvo – \([0-9]*\),\([0-9]*\) € · [0-9:]*$/\1\2/p' "$WORK/item.txt"; }
first=$(tip)
[ -n "$first" ] || fail "the tooltip: $(grep ToolTip "$WORK/item.txt")"
wait_for 4 bash -c "[ \"\$(\"$SNIWATCHER\" show '$service' '$path' | sed -n 's/^ToolTip=Tarvo – \([0-9]*\),\([0-9]*\) € .*/\1\2/p')\" -lt $first ]" ||
  fail "the tooltip does not follow the meter: $(grep ToolTip "$WORK/item.txt")"
pass "the tooltip follows the running meter: $(grep ToolTip "$WORK/item.txt")"

"$SNIWATCHER" click "$service" "$path" Stop || fail "the menu's Stop"
wait_for 3 bash -c "grep -q '^Remain=4[0-9][0-9]' '$dir/tarvo.ini'" || fail "Stop did not save the run"
stopped=$(ini_value "$dir" Remain)
sleep 1.5
[ "$(tip)" = "$(tip)" ] || fail "the meter still counts after Stop"
"$SNIWATCHER" click "$service" "$path" Start || fail "the menu's Start"
at_start=$(tip)
wait_for 4 bash -c "[ \"\$(\"$SNIWATCHER\" show '$service' '$path' | sed -n 's/^ToolTip=Tarvo – \([0-9]*\),\([0-9]*\) € .*/\1\2/p')\" -lt $at_start ]" ||
  fail "the menu's Start did not start the meter"
pass "the menu's Stop saves the run ($stopped €) and Start counts on"

"$SNIWATCHER" activate "$service" "$path" || fail "activating the item"
wait_for 5 bash -c "xwininfo -id $wid | grep -q IsViewable" || fail "activating the item did not bring the window back"
remain=$(ini_value "$dir" Remain)
wait_for 5 money_between "$wid" 0 $((${remain%%[,.]*} - 1)) || fail "the window came back without the running amount"
pass "activating the item brings the window back, the meter running"
keys "$wid" ctrl+q
wait_exit "$TARVO_PID" 10; [ "$EXIT_CODE" = "0" ] || fail "Ctrl+Q gave $EXIT_CODE"
echo "1 passed, 0 failed"
