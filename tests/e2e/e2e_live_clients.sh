#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Two hundred pages of the live view on a running meter for 30 seconds, fifty of them never
# reading: every reading page gets every second, in order; the silent ones hold up nothing; the
# window's meter counts on time; the program's memory stays bounded.
#   e2e_live_clients.sh PROGRAM KEYSTATUS NOTIFYSERVER SNIWATCHER XGRAB CDPDRIVER LIVECLIENTS
source "$(dirname "$0")/lib.sh"
LIVECLIENTS=$7
ip link set lo up 2>/dev/null || true
start_display
start_live_view 'HourlyRate=3600\nBudget=100000\nCountDown=0\n'
rss() { awk '/VmRSS/ {print $2}' "/proc/$TARVO_PID/status"; }

code=$(curl -s -o /dev/null -w '%{http_code}' -X POST -H "Authorization: Bearer $key" "http://127.0.0.1:$port/api/start")
[ "$code" = 204 ] || fail "the remote's start answered $code"
wait_for 5 bash -c "curl -s http://127.0.0.1:$port/readouts | grep -q '\"running\":true'" || fail "the meter did not start"
before=$(rss)
started=$SECONDS
"$LIVECLIENTS" "$port" 150 50 30 >"$WORK/clients" 2>&1 &
clients=$!
PIDS+=($clients)
# The memory once a second while they run; the one halfway has everyone connected.
: >"$WORK/rss"
while kill -0 "$clients" 2>/dev/null; do rss >>"$WORK/rss"; sleep 1; done
wait "$clients" || fail "the clients failed: $(cat "$WORK/clients")"
middle=$(sed -n "$(( ($(wc -l <"$WORK/rss") + 1) / 2 ))p" "$WORK/rss")
after=$(rss)
elapsed=$((SECONDS - started))
read -r _ readers _ connected _ range _ gaps _ dropped _ silent <"$WORK/clients" || fail "clients: $(cat "$WORK/clients")"
echo "clients: $(cat "$WORK/clients"); memory ${before} KiB before, ${middle} KiB halfway, ${after} KiB at the end"
[ "$connected" = 150 ] || fail "$connected of 150 reading pages connected"
[ "$gaps" = 0 ] || fail "$gaps seconds missed by the reading pages"
[ "$dropped" = 0 ] || fail "$dropped reading pages let go"
[ "$silent" = 50 ] || fail "$silent of 50 silent connections still open (none should be let go in 30 s)"
least=${range%%..*}
[ "$least" -ge 27 ] || fail "a reading page got only $least updates in 30 s"
pass "150 reading pages each got every second ($range updates, no gap), 50 silent ones held nothing up"

# The meter counted on time: the time readout against the wall clock, within two seconds.
counted=$(readouts | sed -n 's/.*"time":"\([0-9:]*\)".*/\1/p' | awk -F: '{print $1*3600 + $2*60 + $3}')
[ -n "$counted" ] && [ $((elapsed - counted)) -le 3 ] && [ $((counted - elapsed)) -le 3 ] ||
  fail "the meter counted ${counted:-?} s while ${elapsed} s passed"
pass "the meter counted $counted s in about ${elapsed} s"

# Bounded: the connections' memory is a few kilobytes each, and none piles up.
[ $((middle - before)) -lt 51200 ] || fail "200 pages cost $(((middle - before) / 1024)) MiB"
[ $((after - middle)) -lt 10240 ] || fail "the memory grew by $(((after - middle) / 1024)) MiB in the second half"
pass "memory bounded: +$(((middle - before) / 1024)) MiB with 200 pages, +$(((after - middle))) KiB in the second half"
