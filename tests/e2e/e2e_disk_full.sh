#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A full disk: the settings file lies on a small tmpfs that is filled up. Waiting must report that
# the run cannot be saved, leave the old file byte for byte, and the program goes on with the meter
# counting; with room again the next wait saves all it counted, as the window shows it. Runs in a mount namespace of its own; skipped (77) where mounting is
# not permitted.
if [ -z "${TARVO_IN_MOUNT_NS:-}" ]; then
  for how in "-m" "-rm"; do
    if unshare $how --propagation private true 2>/dev/null; then
      TARVO_IN_MOUNT_NS=1 exec unshare $how --propagation private bash "$0" "$@"
    fi
  done
  echo "skipped: no mount namespace can be made here (unshare -m and -rm refused)"
  exit 77
fi
source "$(dirname "$0")/lib.sh"
start_display

disk=$WORK/disk
mkdir -p "$disk"
# Room for the program and its live view's module beside its settings file, and 512 KiB more: with
# room again the history is made beside it (its journal and shared memory take 52 KiB).
mount -t tmpfs -o size=$((($(stat -c %s "$PROGRAM") + $(stat -c %s "$(dirname "$PROGRAM")/libtarvo-live.so") + $(stat -c %s "$(dirname "$PROGRAM")/libtarvo-caldav.so")) / 1024 + 512))k tmpfs "$disk" || { echo "skipped: tmpfs cannot be mounted"; exit 77; }
dir=$disk/tarvo
install_copy "$dir" '[Default]\nHourlyRate=3600\nBudget=500\nRemain=400\nBAlarm=0\n'
start_tarvo "$dir"
wid=$(wait_window '^Tarvo$') || fail "no window"
wait_for 5 money_reads "$wid" "400,00 €" || fail "money readout at start"
dd if=/dev/zero of="$disk/filler" bs=4k 2>/dev/null || true
[ "$(df --output=avail "$disk" | tail -n1 | tr -d ' ')" = "0" ] || fail "the disk is not full"
before=$(md5sum < "$dir/tarvo.ini")

keys "$wid" ctrl+a
wait_for 4 money_between "$wid" 392 399 || fail "the meter does not run"
keys "$wid" ctrl+w
expect_box "$wid" "weiter" "full disk, Warten"
box=$BOX
window_says "$box" "kann nicht geschrieben werden" || fail "the message reads $(cat "$WORK/says.txt")"
[ "$(md5sum < "$dir/tarvo.ini")" = "$before" ] || fail "the settings file changed on a full disk"
[ -z "$(ls "$dir" | grep '^tarvo\.ini\.')" ] || fail "a temporary file was left: $(ls "$dir")"
kill -0 "$TARVO_PID" || fail "the program ended"
pass "full disk: the message says the meter counts on, the old file is kept byte for byte"

keys "$box" Return
# What it counted is still the meter's: it goes on from there.
money_between "$wid" 300 399 || fail "the money readout after the message: $(cat "$WORK/last-reading")"
shown=$(sed 's/,.*//' "$WORK/last-reading")
wait_for 5 money_between "$wid" 300 $((shown - 1)) || fail "the meter stopped counting at $shown"
pass "the meter counts on after the failed Warten"
rm -f "$disk/filler"
keys "$wid" ctrl+w
wait_for 5 bash -c "! grep -q '^Remain=400' '$dir/tarvo.ini'" || fail "with room again Warten did not save"
remain=$(ini_value "$dir" Remain)
wait_for 5 money_reads "$wid" "$remain,00 €" || fail "the file keeps $remain, the window shows $(cat "$WORK/last-reading")"
pass "with room again Warten saves what the window shows: Remain=$remain"
keys "$wid" ctrl+q
wait_exit "$TARVO_PID" 10; [ "$EXIT_CODE" = "0" ] || fail "Ctrl+Q gave $EXIT_CODE"
umount "$disk" 2>/dev/null || true
echo "1 passed, 0 failed"
