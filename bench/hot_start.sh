#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts Tarvo N times, each on a display of its own with a window manager, a notification area and
# a session bus (the live view off, or on with "on"), and records its CPU and wake-ups over S
# seconds once the window is shown, waiting as a fresh start does. The notification area is there
# from the start (with), missing (none), or comes a second after the window (late). A start that uses more than
# 3 ms of CPU a second or wakes more than 5 times a second is hot: its threads' CPU and a stack
# sample of every thread are kept (gdb), so a start that spins can be seen where it spins.
#   bench/hot_start.sh BUILD-FOLDER [N=100] [S=15] [off|on] [PARALLEL=4] [with|none|late]
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
runs=${2:-100}
seconds=${3:-15}
view=${4:-off}
parallel=${5:-4}
tray=${6:-with}
here=$(cd "$(dirname "$0")/.." && pwd)
out=$(mktemp -d /tmp/tarvo-hot-start.XXXX)

# One start: prints "index cpu-ms/s wakeups/s preemptions/s threads".
one() {
  local index=$1
  # In this process of its own, so that the test library's end stops what it started.
    source "$here/tests/e2e/lib.sh" "$build/tarvo"
    start_display
    [ "$tray" = with ] && start_tray
    local settings='[Default]\n'
    [ "$view" = on ] && settings+="LiveView=1\nLiveViewPort=$((20000 + index))\n"
    install_copy "$WORK/t" "$settings"
    start_tarvo "$WORK/t"
    wait_window '^Tarvo$' 20 >/dev/null || { echo "$index - - - no-window"; exit 0; }
    local pid=$TARVO_PID
    [ "$tray" = late ] && { sleep 1; start_tray; }
    cpu() { cat /proc/"$pid"/task/*/schedstat 2>/dev/null | awk '{s += $1} END {printf "%d", s}'; }
    sum() { cat /proc/"$pid"/task/*/status 2>/dev/null | awk -v k="$1" '$1 == k":" {s += $2} END {print s}'; }
    local c0 w0 p0 c1 w1 p1
    c0=$(cpu); w0=$(sum voluntary_ctxt_switches); p0=$(sum nonvoluntary_ctxt_switches)
    sleep "$seconds"
    c1=$(cpu); w1=$(sum voluntary_ctxt_switches); p1=$(sum nonvoluntary_ctxt_switches)
    local line
    line=$(awk -v i="$index" -v c0="$c0" -v c1="$c1" -v w0="$w0" -v w1="$w1" -v p0="$p0" -v p1="$p1" -v s="$seconds" \
      -v t="$(ls /proc/"$pid"/task | wc -l)" \
      'BEGIN{printf "%d %.2f %.2f %.2f %d", i, (c1 - c0) / 1e6 / s, (w1 - w0) / s, (p1 - p0) / s, t}')
    echo "$line"
    if awk -v l="$line" 'BEGIN{split(l, f, " "); exit !(f[2] > 3 || f[3] > 5)}'; then
      {
        echo "start $index: $line"
        for task in /proc/"$pid"/task/*; do
          echo "  thread $(cat "$task/comm"): $(awk '{printf "%.1f ms", $1 / 1e6}' "$task/schedstat"), $(awk '$1 == "voluntary_ctxt_switches:" {print $2}' "$task/status") wake-ups"
        done
        command -v gdb >/dev/null && timeout 60 gdb -p "$pid" -batch -ex 'thread apply all bt 12' 2>/dev/null | grep -E '^(Thread|#)'
      } >"$out/hot-$index.txt"
    fi
}
export -f one
export build seconds view here out tray

echo "Tarvo started $runs times (live view $view, notification area $tray), $seconds s each after its window is shown, $parallel at a time:"
seq "$runs" | xargs -P "$parallel" -I{} bash -c 'one {}' >"$out/runs.txt" 2>"$out/errors.txt" || true
sort -n "$out/runs.txt" >"$out/sorted.txt"
# Median and maximum of a column (2: CPU, 3: wake-ups) over the measured starts.
spread() { awk '$2 != "-"' "$out/sorted.txt" | sort -g -k"$1" | awk -v k="$1" '{v[NR] = $k} END {if (NR) printf "median %.2f, max %.2f", v[int((NR + 1) / 2)], v[NR]}'; }
measured=$(awk '$2 != "-"' "$out/sorted.txt" | wc -l)
echo "  starts measured: $measured (no window: $(awk '$2 == "-"' "$out/sorted.txt" | wc -l))"
echo "  CPU ms/s: $(spread 2)"
echo "  wake-ups/s: $(spread 3)"
echo "  hot starts (CPU > 3 ms/s or wake-ups > 5/s): $(awk '$2 != "-" && ($2 > 3 || $3 > 5)' "$out/sorted.txt" | wc -l) of $measured"
echo "  each start (index, CPU ms/s, wake-ups/s, preemptions/s, threads): $out/sorted.txt"
for f in "$out"/hot-*.txt; do [ -e "$f" ] && { echo "  a hot start's threads and stacks: $f"; head -n 12 "$f" | sed 's/^/    /'; }; done
true
