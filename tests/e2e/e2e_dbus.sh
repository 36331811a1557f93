#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The meter on the session bus: org.tarvo.Tarvo's /Meter as its introspection XML in the sources
# says; Start over D-Bus starts the meter and PropertiesChanged follows, once a second at most;
# the numbers beside the texts (money in ten-thousandths, time in seconds) agree with them;
# "tarvo --status", "--pause", "--restart" drive the running copy; Show brings the window back
# from the notification area; without a running copy --status and --pause say so and end with 1,
# and --start starts the program with its meter running.
source "$(dirname "$0")/lib.sh"
here=$(cd "$(dirname "$0")/../.." && pwd)
start_display
dir=$WORK/tarvo
install_copy "$dir" '[Default]\nHourlyRate=3600\nBudget=500\n'
tarvo() { (cd "$dir" && timeout $((10 * PATIENCE)) ./tarvo "$@"); }

# None runs yet.
out=$(tarvo --status 2>&1) && fail "--status with none running ended with 0: $out"
[[ "$out" == *"Tarvo läuft nicht"* ]] || fail "--status with none running said: $out"
out=$(tarvo --pause 2>&1) && fail "--pause with none running ended with 0: $out"
pass "none running: --status and --pause say 'Tarvo läuft nicht' and end with 1"

start_tarvo "$dir"
wid=$(wait_window '^Tarvo$') || fail "no window"
on_bus() { gdbus introspect --session --dest org.tarvo.Tarvo --object-path /Meter >/dev/null 2>&1; }
wait_for 10 on_bus || fail "no org.tarvo.Tarvo /Meter on the session bus"

# The interface as documented: the same methods and properties with the same types.
# Each member's kind, name and type, whatever the order of its attributes.
members() {
  perl -ne 'while (/<(method|property)\b([^>]*)>/g) { my ($k, $a) = ($1, $2); my ($n) = $a =~ /name="([^"]+)"/;
    my ($t) = $a =~ /type="([^"]+)"/; print "$k $n", (defined $t ? " $t" : ""), "\n" }' | sort
}
gdbus introspect --session --dest org.tarvo.Tarvo --object-path /Meter --xml |
  sed -n '/<interface name="org.tarvo.Meter">/,/<\/interface>/p' | members >"$WORK/live-members"
sed -n '/<interface name="org.tarvo.Meter">/,/<\/interface>/p' "$here/docs/dbus/org.tarvo.Meter.xml" | members >"$WORK/doc-members"
diff "$WORK/doc-members" "$WORK/live-members" >"$WORK/members-diff" || fail "the interface differs from docs/dbus/org.tarvo.Meter.xml: $(cat "$WORK/members-diff")"
pass "the interface is the one documented: $(wc -l <"$WORK/live-members") members"

status() { tarvo --status; }
[[ "$(status)" == $'waiting\t500,00 €\t00:08:20' ]] || fail "--status at start: $(status | cat -A)"
gdbus monitor --session --dest org.tarvo.Tarvo >"$WORK/monitor" 2>&1 &
PIDS+=($!)
wait_for 5 grep -q "is owned by" "$WORK/monitor" || fail "gdbus monitor did not start"
gdbus call --session --dest org.tarvo.Tarvo --object-path /Meter --method org.tarvo.Meter.Start >/dev/null ||
  fail "Start over D-Bus"
running_told() { grep -q "'Running': <true>" "$WORK/monitor"; }
wait_for 5 running_told || fail "no PropertiesChanged with Running true: $(cat "$WORK/monitor")"
wait_for 5 money_between "$wid" 490 499.99 || fail "the window's meter did not start"
[[ "$(status)" =~ ^normal$'\t'49[0-9],[0-9][0-9]\ €$'\t'00:0[78]:[0-9][0-9]$ ]] || fail "--status running: $(status)"
pass "Start over D-Bus started the meter; PropertiesChanged said so; --status: $(status | tr '\t' ' ')"

# Not more often than the meter changes: a running meter changes once a second.
before=$(grep -c PropertiesChanged "$WORK/monitor")
t0=$(date +%s.%N)
wait_for 10 bash -c "[ \$(grep -c PropertiesChanged '$WORK/monitor') -ge $((before + 4)) ]" || fail "fewer than 4 changes announced"
sleep 3
after=$(grep -c PropertiesChanged "$WORK/monitor")
elapsed=$(awk -v a="$t0" -v b="$(date +%s.%N)" 'BEGIN{print b - a}')
awk -v n=$((after - before)) -v s="$elapsed" 'BEGIN{exit !(n <= s + 2)}' || fail "$((after - before)) changes announced in $elapsed s"
pass "$((after - before)) changes announced in $elapsed s of counting"

tarvo --pause || fail "--pause"
wait_for 5 bash -c "cd '$dir' && ./tarvo --status | grep -q '^waiting'" || fail "--pause did not pause: $(status)"
paused=$(status)

# The numbers for scripts, read over the bus and held against the texts of the paused meter.
number() { # property: its int64 value
  gdbus call --session --dest org.tarvo.Tarvo --object-path /Meter \
    --method org.freedesktop.DBus.Properties.Get org.tarvo.Meter "$1" | sed -n 's/^(<int64 \(-\?[0-9]*\)>,)$/\1/p'
}
money=$(number MoneyTenThousandths)
seconds=$(number TimeSeconds)
[ -n "$money" ] && [ -n "$seconds" ] || fail "no MoneyTenThousandths or TimeSeconds as int64 on the bus"
IFS=$'\t' read -r _ money_text time_text <<<"$paused"
# At 3600 € an hour the meter counts a whole euro a second: no rounding lies between the two.
as_text=$(awk -v m="$money" -v s="$seconds" 'BEGIN{printf "%d,%02d € %02d:%02d:%02d", m / 10000, (m % 10000) / 100, s / 3600, s % 3600 / 60, s % 60}')
[ "$as_text" = "$money_text $time_text" ] || fail "the numbers $money and $seconds read \"$as_text\", the texts \"$money_text $time_text\""
[ "$money" -lt 5000000 ] && [ $((money % 10000)) = 0 ] || fail "the paused money is $money ten-thousandths"
pass "the numbers beside the texts: MoneyTenThousandths $money, TimeSeconds $seconds (\"$money_text\", \"$time_text\")"
tarvo --restart || fail "--restart"
wait_for 5 bash -c "cd '$dir' && [ \"\$(./tarvo --status)\" = \"\$(printf 'waiting\t500,00 €\t00:08:20')\" ]" || fail "--restart: $(status)"
pass "--pause (${paused//$'\t'/ }) and --restart (back to 500,00 €)"

# Show: back from the notification area.
xdotool windowminimize "$wid"
hidden() { ! viewable "$wid"; }
wait_for 5 hidden || fail "the window did not hide"
gdbus call --session --dest org.tarvo.Tarvo --object-path /Meter --method org.tarvo.Meter.Show >/dev/null || fail "Show"
wait_for 5 viewable "$wid" || fail "Show did not bring the window back"
pass "Show brought the window back from the notification area"

# --start with none running: the program starts, counting.
kill "$TARVO_PID"
wait_exit "$TARVO_PID" 10
(cd "$dir" && exec ./tarvo --start >"$dir/start.log" 2>&1) &
PIDS+=($!)
wid=$(wait_window '^Tarvo$') || fail "--start with none running started no window"
wait_for 10 on_bus || fail "the started copy is not on the bus"
wait_for 5 bash -c "cd '$dir' && ./tarvo --status | grep -q '^normal'" || fail "--start with none running: $(status)"
pass "--start with none running started the program, counting: $(status | tr '\t' ' ')"
