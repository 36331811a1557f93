#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A settings file that cannot be written (the user's own in a read-only folder, the program in a
# read-only folder too, run as an unprivileged user): Warten reports it and the program goes on with the old file whole; Beenden reports it and
# stays; closing the window reports it and ends the program.
source "$(dirname "$0")/lib.sh"
start_display
dir=$WORK/readonly
install_copy "$dir"
settings=$XDG_CONFIG_HOME/tarvo
install -d "$settings"
printf '[Default]\nHourlyRate=3600\nBudget=50\nRemain=40\nBAlarm=0\nTimeReset=1\nCountDown=1\nTimestop=0\n' >"$settings/tarvo.ini"
as_user=()
if [ "$(id -u)" = 0 ]; then
  # Root writes through folder permissions: the program runs as nobody.
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
  chmod 755 "$WORK"
  chown 65534 "$XDG_RUNTIME_DIR"
  # A sanitizer build reads its leak suppressions at the end: from where nobody can read them.
  if [[ "${LSAN_OPTIONS:-}" =~ suppressions=([^:]*) ]]; then
    cp "${BASH_REMATCH[1]}" "$WORK/lsan.supp"
    chmod 644 "$WORK/lsan.supp"
    export LSAN_OPTIONS=${LSAN_OPTIONS/${BASH_REMATCH[1]}/$WORK/lsan.supp}
  fi
fi
chmod 644 "$settings/tarvo.ini"
chmod 555 "$dir" "$settings"
before=$(md5sum < "$settings/tarvo.ini")
(cd "$dir" && exec "${as_user[@]}" ./tarvo >"$WORK/out.log" 2>&1) &
TARVO_PID=$!
PIDS+=($TARVO_PID)
# Both the main window and the report of the start's first failed write are titled Tarvo.
wait_for 10 main_window >/dev/null || fail "no window"
wid=$(main_window)
wait_for 5 box_shown "$wid" || fail "start: no message that the settings file cannot be written"
keys "$(first_box "$wid")" Return
wait_for 5 no_box "$wid" || fail "the message did not close"
wait_for 10 money_reads "$wid" "40,00 €" || fail "money readout at start"
pass "start: the failed write is reported, the window shows the stored run"

# The start read every setting, though it could not write: the meter counts down as stored.
keys "$wid" ctrl+a
wait_for 4 money_between "$wid" 32 39 || fail "the meter does not count down"
keys "$wid" ctrl+w
expect_box "$wid" "kann nicht geschrieben werden" "Warten"
box=$BOX
[ "$(md5sum < "$settings/tarvo.ini")" = "$before" ] || fail "the settings file changed"
kill -0 "$TARVO_PID" || fail "the program ended"
pass "Warten on an unwritable file: the message, the old file whole, the program goes on"
keys "$box" Return
wait_for 5 no_box "$wid" || fail "the message did not close"

keys "$wid" ctrl+q
wait_for 5 box_shown "$wid" || fail "Beenden: no message"
sleep 0.5
kill -0 "$TARVO_PID" || fail "Beenden ended the program though the run was not saved"
keys "$(first_box "$wid")" Return
wait_for 5 no_box "$wid" || fail "the message did not close"
pass "Beenden reports the failed save and keeps the program"

wmctrl -i -c "$wid"
expect_box "$wid" "kann nicht geschrieben werden" "closing"
box=$BOX
keys "$box" Return
wait_exit "$TARVO_PID" 10
[ "$EXIT_CODE" = "0" ] || fail "closing did not end the program (exit $EXIT_CODE)"
[ "$(md5sum < "$settings/tarvo.ini")" = "$before" ] || fail "the settings file changed"
[ -z "$(ls -A "$dir" | grep -vx -e tarvo -e libtarvo-live.so -e libtarvo-caldav.so)" ] || fail "files beside the program: $(ls -A "$dir")"
pass "closing the window reports the failed save, then ends the program with 0"
echo "1 passed, 0 failed"
