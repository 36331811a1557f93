#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Tarvo next to four bare Qt programs built the same way (an empty window, a window whose one
# label changes every second, a window that draws two large fitted numbers each second, and a
# notification-area icon alone that turns between two pictures twice a second), in interleaved runs
# under Xvfb with a window manager and a notification area: CPU over S seconds at the default size
# and maximised, and Tarvo also hidden in the notification area, running (the bare icon's CPU is the
# floor of that figure); wake-ups per second (the main thread going to sleep and being woken;
# preemptions by other programs apart), the hidden ones against their floor (the tick and the
# icon's two pictures a second); exec to the window's first exposure (the moment it can first be
# painted) and to its first paint (best of five each), also with a 1 MB settings file; peak RSS.
# As figures and ratios, with their spread over the runs; then the ticks a running meter loses
# against the wall clock over M minutes.
#   bench/side_by_side.sh BUILD-FOLDER [S=60] [M=5] [RUNS=3]   (M=0: no tick count)
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
seconds=${2:-60}
minutes=${3:-5}
runs=${4:-3}
source "$(cd "$(dirname "$0")/.." && pwd)/tests/e2e/lib.sh" "$build/tarvo"
start_display

# CPU time in ns of the program's live threads (the scheduler's own count: clock ticks of 10 ms are
# too coarse for a program that uses 50 ms a minute).
cpu() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{s += $1} END {printf "%d", s}'; }
wakes() { awk '/^voluntary_ctxt_switches/ {print $2}' "/proc/$1/status"; }
preempted() { awk '/^nonvoluntary_ctxt_switches/ {print $2}' "/proc/$1/status"; }
hwm() { awk '/VmHWM/ {print $2}' "/proc/$1/status"; }                    # KiB
ns_per_s=1000000000
seconds_between() { awk -v a="$1" -v b="$2" -v ns="$ns_per_s" 'BEGIN{printf "%.4f", (b - a) / ns}'; } # ns ns
per_second() { awk -v a="$1" -v b="$2" -v s="$seconds" 'BEGIN{printf "%.2f", (b - a) / s}'; }      # count count

# title command... -> sets PID once the window is shown
launch() {
  local title=$1; shift
  "$@" >/dev/null 2>&1 &
  PID=$!
  PIDS+=($PID)
  until xdotool search --onlyvisible --name "$title" >/dev/null 2>&1; do sleep 0.01; done
}

# Start-up five times, the best counts: prints exposure and first paint in ms.
best_start() { # title command...
  local title=$1 exposed=999999 painted=999999 ms; shift
  for _ in 1 2 3 4 5; do
    ms=$("$build/bench/first_shown" "${title//[\^\$]/}" "$@")
    exposed=$(awk -v a="${ms% *}" -v b="$exposed" 'BEGIN{print (a < b) ? a : b}')
    painted=$(awk -v a="${ms#* }" -v b="$painted" 'BEGIN{print (a < b) ? a : b}')
  done
  echo "$exposed $painted"
}

# Runs one program for the measured seconds at its size, then maximised, and Tarvo hidden in the
# notification area too; prints a line of figures.
measure() { # label title command...
  local label=$1 title=$2; shift 2
  local exposed painted c0 c1 s0 s1 p0 p1 cpu_default cpu_max wakeups preemptions wid
  local cpu_hidden=- wake_hidden=-
  read -r exposed painted < <(best_start "$title" "$@")
  launch "$title" "$@"
  wid=$(xdotool search --onlyvisible --name "$title" | head -n1)
  [ "$label" = tarvo ] && keys "$wid" ctrl+a
  sleep 2
  c0=$(cpu "$PID"); s0=$(wakes "$PID"); p0=$(preempted "$PID")
  sleep "$seconds"
  c1=$(cpu "$PID"); s1=$(wakes "$PID"); p1=$(preempted "$PID")
  cpu_default=$(seconds_between "$c0" "$c1")
  wakeups=$(per_second "$s0" "$s1")
  preemptions=$(per_second "$p0" "$p1")
  wmctrl -i -r "$wid" -b add,maximized_vert,maximized_horz
  sleep 2
  c0=$(cpu "$PID")
  sleep "$seconds"
  c1=$(cpu "$PID")
  cpu_max=$(seconds_between "$c0" "$c1")
  if [ "$label" = tarvo ]; then
    # Minimised, the window goes into the notification area; the meter runs on.
    xdotool windowminimize "$wid"
    wait_for 5 bash -c "! xwininfo -id $wid | grep -q IsViewable" || fail "Tarvo did not hide"
    sleep 2
    c0=$(cpu "$PID"); s0=$(wakes "$PID")
    sleep "$seconds"
    c1=$(cpu "$PID"); s1=$(wakes "$PID")
    cpu_hidden=$(seconds_between "$c0" "$c1")
    wake_hidden=$(per_second "$s0" "$s1")
  fi
  echo "$label $cpu_default $cpu_max $wakeups $exposed $(hwm "$PID") $painted $preemptions $cpu_hidden $wake_hidden"
  kill "$PID"; wait "$PID" 2>/dev/null || true
}

# The bare notification-area icon turning between two pictures twice a second, no window: the
# floor of a meter hidden there.
measure_tray() {
  local c0 c1 s0 s1
  "$build/bench/baseline" --tray >/dev/null 2>&1 &
  PID=$!
  PIDS+=($PID)
  wait_for 5 bash -c "xdotool search --classname baseline >/dev/null 2>&1" || fail "the bare tray icon did not dock"
  sleep 2
  c0=$(cpu "$PID"); s0=$(wakes "$PID")
  sleep "$seconds"
  c1=$(cpu "$PID"); s1=$(wakes "$PID")
  echo "tray - - - - $(hwm "$PID") - - $(seconds_between "$c0" "$c1") $(per_second "$s0" "$s1")"
  kill "$PID"; wait "$PID" 2>/dev/null || true
}

# Start-up alone, for Tarvo with a large settings file.
startup() { # label title command...
  local label=$1 title=$2 exposed painted; shift 2
  read -r exposed painted < <(best_start "$title" "$@")
  echo "$label - - - $exposed - $painted - - -"
}

echo "Measuring for $seconds s per state, $runs interleaved runs (the bare programs and Tarvo at two sizes each, Tarvo also hidden, the bare tray icon; Tarvo's start with a 1 MB settings file) ..."
dir=$WORK/tarvo
install_copy "$dir" '[Default]\nHourlyRate=25\nBudget=96\n'
# The same settings after a megabyte of other sections and comments (below the largest file the
# program reads, 1 MiB, with room for its own writes).
large=$WORK/large
install_copy "$large" ''
awk 'BEGIN { for (i = 0; i < 11200; i++) { printf "; a note kept by hand, line %d\n[Other%d]\nKey=%d\nText=some words to be skipped over\n", i, i, i }
             print "[Default]\nHourlyRate=25\nBudget=96" }' >"$large/tarvo.ini"
for run in $(seq "$runs"); do
  {
    measure window '^Baseline$' "$build/bench/baseline" --window
    measure label '^Baseline$' "$build/bench/baseline" --label
    measure drawing '^Baseline$' "$build/bench/baseline" --drawing
    (cd "$dir" && measure tarvo '^Tarvo$' ./tarvo)
    measure_tray
    (cd "$large" && startup tarvo-1mb '^Tarvo$' ./tarvo)
  } | sed "s/^/$run /" >>"$WORK/figures"
done
echo "Figures of each run (program: CPU default, CPU maximised, wake-ups/s, exposure ms, RSS KiB, paint ms, preemptions/s, CPU hidden, wake-ups/s hidden):"
sed 's/^/  /' "$WORK/figures"
awk -v s="$seconds" '
  { run = $1; p = $2; key = run SUBSEP p
    cd[key] = $3; cm[key] = $4; wk[key] = $5; st[key] = $6; rss[key] = $7; fp[key] = $8; ch[key] = $10; wh[key] = $11
    runs[run] = 1 }
  function add(name, values, n,   i, j, t, lo, hi, mid) {
    # values as a space-separated list: median and spread
    n = split(values, v, " ")
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (v[j] + 0 < v[i] + 0) { t = v[i]; v[i] = v[j]; v[j] = t }
    mid = (n % 2) ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
    printf "%-46s %8.2fx   (%.2f to %.2f)\n", name, mid, v[1], v[n]
  }
  function plain(name, a, p,   r, out, n, i, j, t, mid) {
    # a figure of one program itself: median and spread
    out = ""
    for (r in runs) if ((r SUBSEP p) in a && a[r SUBSEP p] != "-") out = out " " a[r SUBSEP p]
    n = split(out, v, " ")
    if (n == 0) return
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (v[j] + 0 < v[i] + 0) { t = v[i]; v[i] = v[j]; v[j] = t }
    mid = (n % 2) ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
    printf "%-46s %9.2f   (%.2f to %.2f)\n", name, mid, v[1], v[n]
  }
  function ratios(a, b, pa, pb,   r, out) {
    out = ""
    for (r in runs) { if (b[r SUBSEP pb] > 0) out = out " " a[r SUBSEP pa] / b[r SUBSEP pb] }
    return out
  }
  END {
    printf "%-46s %9s   %s\n", "ratio (median of the runs)", "", "(spread)"
    add("CPU running 410x410, tarvo / label", ratios(cd, cd, "tarvo", "label"))
    add("CPU running 410x410, tarvo / drawing", ratios(cd, cd, "tarvo", "drawing"))
    add("CPU running maximised, tarvo / label", ratios(cm, cm, "tarvo", "label"))
    add("CPU running maximised, tarvo / drawing", ratios(cm, cm, "tarvo", "drawing"))
    add("CPU hidden and running, tarvo / label shown", ratios(ch, cd, "tarvo", "label"))
    add("CPU hidden, bare animated tray icon / label", ratios(ch, cd, "tray", "label"))
    add("CPU hidden and running, tarvo / bare tray icon", ratios(ch, ch, "tarvo", "tray"))
    add("wake-ups per second, tarvo / label", ratios(wk, wk, "tarvo", "label"))
    add("wake-ups per second hidden, tarvo / label", ratios(wh, wk, "tarvo", "label"))
    add("exec to first exposure, tarvo / label", ratios(st, st, "tarvo", "label"))
    add("exec to first paint, tarvo / label", ratios(fp, fp, "tarvo", "label"))
    add("exec to first exposure, 1 MB settings / small", ratios(st, st, "tarvo-1mb", "tarvo"))
    add("peak RSS, tarvo / label", ratios(rss, rss, "tarvo", "label"))
    printf "%-46s %9s   %s\n", "figure (median of the runs)", "", "(spread)"
    plain("wake-ups per second, tarvo hidden (floor 3)", wh, "tarvo")
    plain("wake-ups per second, tarvo shown", wk, "tarvo")
    plain("wake-ups per second, label shown", wk, "label")
    plain("exec to first exposure, tarvo, ms", st, "tarvo")
    plain("exec to first exposure, label, ms", st, "label")
    plain("exec to first paint, tarvo, ms", fp, "tarvo")
    plain("exec to first paint, label, ms", fp, "label")
  }' "$WORK/figures"

[ "$minutes" -gt 0 ] || exit 0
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
