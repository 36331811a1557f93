#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Tarvo next to two bare Qt programs built the same way (an empty window, and a window whose one
# label changes every second), in one run under Xvfb with a window manager: CPU over S seconds at
# the default size and maximised, wake-ups per second (the main thread going to sleep and being
# woken; preemptions by other programs apart), exec to the window's first exposure (the moment it
# can first be painted) and to its first paint (best of five each), peak RSS, as figures and
# ratios; then the ticks a running meter loses against the wall clock over M minutes.
#   bench/side_by_side.sh BUILD-FOLDER [S=60] [M=5]
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
seconds=${2:-60}
minutes=${3:-5}
source "$(cd "$(dirname "$0")/.." && pwd)/tests/e2e/lib.sh" "$build/tarvo"
start_display

cpu() { awk '{print $14 + $15}' "/proc/$1/stat"; }                       # clock ticks
wakes() { awk '/^voluntary_ctxt_switches/ {print $2}' "/proc/$1/status"; }
preempted() { awk '/^nonvoluntary_ctxt_switches/ {print $2}' "/proc/$1/status"; }
hwm() { awk '/VmHWM/ {print $2}' "/proc/$1/status"; }                    # KiB
hz=$(getconf CLK_TCK)

# title command... -> sets PID once the window is shown
launch() {
  local title=$1; shift
  "$@" >/dev/null 2>&1 &
  PID=$!
  PIDS+=($PID)
  until xdotool search --onlyvisible --name "$title" >/dev/null 2>&1; do sleep 0.01; done
}

# Runs one program for the measured seconds at its size, then maximised; prints a line of figures.
measure() { # label title command...
  local label=$1 title=$2; shift 2
  local exposed=999999 painted=999999 ms c0 c1 s0 s1 p0 p1 cpu_default cpu_max wakeups preemptions wid
  for _ in 1 2 3 4 5; do # start-up five times, the best counts
    ms=$("$build/bench/first_shown" "${title//[\^\$]/}" "$@")
    exposed=$(awk -v a="${ms% *}" -v b="$exposed" 'BEGIN{print (a < b) ? a : b}')
    painted=$(awk -v a="${ms#* }" -v b="$painted" 'BEGIN{print (a < b) ? a : b}')
  done
  launch "$title" "$@"
  wid=$(xdotool search --onlyvisible --name "$title" | head -n1)
  [ "$label" = tarvo ] && keys "$wid" ctrl+a
  sleep 2
  c0=$(cpu "$PID"); s0=$(wakes "$PID"); p0=$(preempted "$PID")
  sleep "$seconds"
  c1=$(cpu "$PID"); s1=$(wakes "$PID"); p1=$(preempted "$PID")
  cpu_default=$(awk -v a="$c0" -v b="$c1" -v hz="$hz" 'BEGIN{printf "%.2f", (b - a) / hz}')
  wakeups=$(awk -v a="$s0" -v b="$s1" -v s="$seconds" 'BEGIN{printf "%.2f", (b - a) / s}')
  preemptions=$(awk -v a="$p0" -v b="$p1" -v s="$seconds" 'BEGIN{printf "%.2f", (b - a) / s}')
  wmctrl -i -r "$wid" -b add,maximized_vert,maximized_horz
  sleep 2
  c0=$(cpu "$PID")
  sleep "$seconds"
  c1=$(cpu "$PID")
  cpu_max=$(awk -v a="$c0" -v b="$c1" -v hz="$hz" 'BEGIN{printf "%.2f", (b - a) / hz}')
  echo "$label $cpu_default $cpu_max $wakeups $exposed $(hwm "$PID") $painted $preemptions"
  kill "$PID"; wait "$PID" 2>/dev/null || true
}

echo "Measuring for $seconds s per size (three programs, two sizes each) ..."
dir=$WORK/tarvo
install_copy "$dir" '[Default]\nHourlyRate=25\nBudget=96\n'
{
  measure window '^Baseline$' "$build/bench/baseline" --window
  measure label '^Baseline$' "$build/bench/baseline" --label
  (cd "$dir" && measure tarvo '^Tarvo$' ./tarvo)
} >"$WORK/figures"
awk -v s="$seconds" '
  { name[NR] = $1; cd[$1] = $2; cm[$1] = $3; wk[$1] = $4; st[$1] = $5; rss[$1] = $6; fp[$1] = $7; pr[$1] = $8 }
  function r(a, b) { return b > 0 ? sprintf("%.2fx", a / b) : "-" }
  END {
    printf "%-34s %10s %10s %10s %14s\n", "measure", "tarvo", "label", "window", "tarvo/label"
    printf "%-34s %10s %10s %10s %14s\n", "CPU over " s " s running, default (s)", cd["tarvo"], cd["label"], cd["window"], r(cd["tarvo"], cd["label"])
    printf "%-34s %10s %10s %10s %14s\n", "CPU over " s " s running, maximised (s)", cm["tarvo"], cm["label"], cm["window"], r(cm["tarvo"], cm["label"])
    printf "%-34s %10s %10s %10s %14s\n", "wake-ups per second", wk["tarvo"], wk["label"], wk["window"], r(wk["tarvo"], wk["label"])
    printf "%-34s %10s %10s %10s %14s\n", "  preemptions per second", pr["tarvo"], pr["label"], pr["window"], r(pr["tarvo"], pr["label"])
    printf "%-34s %10s %10s %10s %14s\n", "exec to first exposure (ms)", st["tarvo"], st["label"], st["window"], r(st["tarvo"], st["label"])
    printf "%-34s %10s %10s %10s %14s\n", "exec to first paint (ms)", fp["tarvo"], fp["label"], fp["window"], r(fp["tarvo"], fp["label"])
    printf "%-34s %10s %10s %10s %14s\n", "peak RSS (KiB)", rss["tarvo"], rss["label"], rss["window"], r(rss["tarvo"], rss["label"])
  }' "$WORK/figures"

# Ticks lost: a meter at one euro a second against the wall clock.
install_copy "$WORK/ticks" '[Default]\nHourlyRate=3600\nBudget=100000\nRemain=100000\n'
start_tarvo "$WORK/ticks"
wid=$(wait_window '^Tarvo$') || fail "no window"
sleep 1
keys "$wid" ctrl+a
t0=$(date +%s.%N)
sleep $((minutes * 60))
keys "$wid" ctrl+w
t1=$(date +%s.%N)
wait_for 5 bash -c "grep -q '^Remain=' '$WORK/ticks/tarvo.ini'"
remain=$(ini_value "$WORK/ticks" Remain)
awk -v t0="$t0" -v t1="$t1" -v r="$remain" 'BEGIN {
  wall = t1 - t0; ticks = 100000 - r
  printf "ticks over %.1f s of wall clock: %d, lost: %d\n", wall, ticks, int(wall) - ticks }'
keys "$wid" ctrl+q
