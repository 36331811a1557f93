#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# One copy per machine: a second copy says so and ends without touching its settings; after the
# first copy is killed with SIGKILL a new copy starts normally.
source "$(dirname "$0")/lib.sh"
start_display
install_copy "$WORK/first" '[Default]\nRemain=7\n'
start_tarvo "$WORK/first"
first=$TARVO_PID
wait_window '^Tarvo$' >/dev/null || fail "the first copy shows no window"

install_copy "$WORK/second" '[Default]\nRemain=9\n'
before=$(md5sum < "$WORK/second/tarvo.ini")
start_tarvo "$WORK/second"
second=$TARVO_PID
box=$(wait_window '^Informationen') || fail "the second copy shows no message"
title=$(xprop -id "$box" _NET_WM_NAME | sed 's/^[^=]*= //')
[ "$title" = '"Informationen"' ] || fail "the message box is titled $title"
import -window "$box" "$WORK/box.png"
convert "$WORK/box.png" -colorspace Gray -normalize "$WORK/box-gray.png"
tesseract "$WORK/box-gray.png" stdout 2>/dev/null | grep -q "Der Tarvo ist bereits gestartet!" || fail "the message reads: $(tesseract "$WORK/box-gray.png" stdout 2>/dev/null)"
[ "$(xdotool search --onlyvisible --name '^Tarvo$' | wc -l)" = "1" ] || fail "the second copy created a window"
# The running copy comes to the front at the knock; the message stays above it all the same.
xprop -id "$box" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE || fail "the message is not kept above: $(xprop -id "$box" _NET_WM_STATE)"
running=$(printf '0x%x' "$(xdotool search --onlyvisible --name '^Tarvo$')")
stacking=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/^[^#]*# //; s/,//g')
above=0; for w in $stacking; do [ "$((w))" = "$((running))" ] && above=1; [ "$((w))" = "$((box))" ] && [ $above = 1 ] && above=2; done
[ $above = 2 ] || fail "the message is behind the running copy's window (stacking: $stacking, running $running, message $box)"
pass "the second copy shows \"Der Tarvo ist bereits gestartet!\" under \"Informationen\""
keys "$box" Return
wait_exit "$second" 10; [ "$EXIT_CODE" = "0" ] || fail "the second copy did not end with 0 after OK"
[ "$(md5sum < "$WORK/second/tarvo.ini")" = "$before" ] || fail "the second copy changed its settings file"
kill -0 "$first" || fail "the first copy ended"
pass "after OK the second copy ends with 0 and its settings file is unchanged"

# A second copy in the same folder must not write the shared file either.
before=$(md5sum < "$WORK/first/tarvo.ini")
(cd "$WORK/first" && exec ./tarvo >/dev/null 2>&1) &
third=$!
PIDS+=($third)
box=$(wait_window '^Informationen$') || fail "no message for a copy in the same folder"
keys "$box" Return
wait_exit "$third" 10; [ "$EXIT_CODE" = "0" ] || fail "the third copy did not end with 0"
[ "$(md5sum < "$WORK/first/tarvo.ini")" = "$before" ] || fail "a refused copy wrote the settings file"
pass "a refused copy in the same folder leaves the settings file alone"

kill -9 "$first"
wait "$first" 2>/dev/null || true
start_tarvo "$WORK/second"
wait_window '^Tarvo$' >/dev/null || fail "no window after the first copy was killed"
sleep 0.5
[ -z "$(xdotool search --onlyvisible --name '^Informationen$' 2>/dev/null)" ] || fail "a stale lock after SIGKILL"
pass "after kill -9 of the first copy a new copy starts normally"
echo "1 passed, 0 failed"
