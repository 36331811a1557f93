#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What the live view costs a running meter: Tarvo's CPU per second counting with the view off, and
# on with 0, 10 and 200 pages connected (each reading every update), as ratios to the meter without
# the view; the bare label program's CPU in the same run for scale. Interleaved runs under Xvfb
# with a window manager; each page checks it got every second (no tick lost).
#   bench/live_view.sh BUILD-FOLDER [S=20] [RUNS=3]
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
seconds=${2:-20}
runs=${3:-3}
source "$(cd "$(dirname "$0")/.." && pwd)/tests/e2e/lib.sh" "$build/tarvo"
ip link set lo up 2>/dev/null || true
start_display

cpu() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{s += $1} END {printf "%d", s}'; }
per_second() { awk -v a="$1" -v b="$2" -v s="$seconds" 'BEGIN{printf "%.5f", (b - a) / 1e9 / s}'; }

# label on|off pages -> "label cpu/s gaps"
measure_tarvo() {
  local label=$1 on=$2 pages=$3 port=$((20000 + RANDOM % 20000)) dir=$WORK/run-$1
  rm -rf "$dir"
  install_copy "$dir" "[Default]\nHourlyRate=3600\nBudget=100000\nCountDown=0\nLiveView=$on\nLiveViewPort=$port\n"
  start_tarvo "$dir"
  local wid
  wid=$(wait_window '^Tarvo$') || fail "no window"
  keys "$wid" ctrl+a
  if [ "$on" = 1 ]; then
    wait_for 10 curl -s -o /dev/null "http://127.0.0.1:$port/readouts" || fail "the view does not answer"
    "$build/tests/liveclients" "$port" "$pages" 0 $((seconds + 4)) >"$WORK/clients" 2>&1 &
    local clients=$!
  fi
  sleep 2 # the pages connected, the start behind
  local c0 c1
  c0=$(cpu "$TARVO_PID")
  sleep "$seconds"
  c1=$(cpu "$TARVO_PID")
  local gaps=-
  if [ "$on" = 1 ]; then
    wait "$clients"
    gaps=$(awk '{print $10}' "$WORK/clients")
  fi
  kill "$TARVO_PID"
  wait "$TARVO_PID" 2>/dev/null || true
  echo "$label $(per_second "$c0" "$c1") $gaps"
}
measure_label() {
  "$build/bench/baseline" --label >/dev/null 2>&1 &
  local pid=$!
  PIDS+=($pid)
  until xdotool search --onlyvisible --name '^Baseline$' >/dev/null 2>&1; do sleep 0.01; done
  sleep 2
  local c0 c1
  c0=$(cpu "$pid"); sleep "$seconds"; c1=$(cpu "$pid")
  kill "$pid"; wait "$pid" 2>/dev/null || true
  echo "label $(per_second "$c0" "$c1") -"
}

echo "Measuring for $seconds s per state, $runs interleaved runs ..."
for run in $(seq "$runs"); do
  {
    measure_label
    measure_tarvo off 0 0
    measure_tarvo view-0 1 0
    measure_tarvo view-10 1 10
    measure_tarvo view-200 1 200
  } | sed "s/^/$run /" >>"$WORK/figures"
done
echo "Figures of each run (state, CPU s per s, seconds missed by the pages):"
sed 's/^/  /' "$WORK/figures"
awk '
  { cpu[$2, $1] = $3; gaps[$2] += ($4 == "-" ? 0 : $4); runs[$1] = 1; states[$2] = 1 }
  # The median and the spread over the runs: CPU in ms per s, or the ratio to another state.
  function med(state, base,   n, r, v, i, j, t, f) {
    n = 0
    for (r in runs) { v[++n] = base ? cpu[state, r] / cpu[base, r] : cpu[state, r] * 1000 }
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (v[j] < v[i]) { t = v[i]; v[i] = v[j]; v[j] = t }
    f = base ? "%.2f× (%.2f–%.2f)" : "%.2f (%.2f–%.2f)"
    return sprintf(f, v[int((n + 1) / 2)], v[1], v[n])
  }
  END {
    printf "%-9s %-28s %-28s %s\n", "state", "CPU ms per s", "ratio to the meter alone", "seconds missed"
    split("label off view-0 view-10 view-200", order, " ")
    for (k = 1; k <= 5; k++) {
      s = order[k]
      if (!(s in states)) continue
      printf "%-9s %-28s %-28s %s\n", s, med(s, ""), med(s, "off"), (s ~ /^view-[1-9]/ ? gaps[s] : "-")
    }
    print "goal: view-200 at most 2× the meter alone, no second missed"
  }' "$WORK/figures"
