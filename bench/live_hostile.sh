#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The live view under attack on loopback: for each kind of attack, a fresh Tarvo with the view on,
# counting, and bench/live_hostile driving the attackers and 20 honest pages that each ask for the
# readouts every second. Prints per attack the program's memory (RSS at the start and its highest),
# the honest pages' latency and how many got no answer, and for the sessions whether the last one
# was served. Runs in a network namespace of its own where it can.
#   bench/live_hostile.sh BUILD-FOLDER [SECONDS=20] [ATTACKS="quiet pingflood sessions slowloris idle"]
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
seconds=${2:-20}
attacks=${3:-quiet pingflood sessions slowloris idle}
here=$(cd "$(dirname "$0")/.." && pwd)
if [ -z "${TARVO_OWN_NETNS:-}" ]; then
  exec bash "$here/tests/own-netns.sh" bash "$0" "$build" "$seconds" "$attacks"
fi
source "$here/tests/e2e/lib.sh" "$build/tarvo"
ip link set lo up 2>/dev/null || true
start_display

echo "Each attack for $seconds s, 20 honest pages asking every second:"
for attack in $attacks; do
  start_live_view 'HourlyRate=3600\nBudget=100000\nCountDown=0\n'
  keys "$wid" ctrl+a
  "$build/bench/live_hostile" "$port" "$TARVO_PID" "$attack" "$seconds" | sed 's/^/  /'
  kill "$TARVO_PID"
  wait "$TARVO_PID" 2>/dev/null || true
done
