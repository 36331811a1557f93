#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The history's figures that take the real program, each against its baseline in the same runs,
# RUNS interleaved runs over a history of ROWS rows: the export of every row (time, and peak memory)
# against sqlite3 -csv of the same SELECT and against a sqlite3 SELECT formatting the same columns
# into a file; Ctrl+H to Verlauf's first paint, against the same program with an empty history.
# Each as the median of each side, and the ratio with its spread over the runs. The figures of the
# window itself and of the team's sums are bench_history's and bench_team's.
#   bench/history_figures.sh BUILD-FOLDER [ROWS=1000000] [RUNS=3]
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
rows=${2:-1000000}
runs=${3:-3}
source "$(cd "$(dirname "$0")/.." && pwd)/tests/e2e/lib.sh" "$build/tarvo"
start_display

full=$WORK/full empty=$WORK/empty
install_copy "$full" '[Default]\nHourlyRate=25\nBudget=96\n'
install_copy "$empty" '[Default]\nHourlyRate=25\nBudget=96\n'
echo "Filling a history of $rows rows ..."
"$build/bench/bench_history" --fill "$full/tarvo-history.sqlite" "$rows"
"$build/bench/bench_history" --fill "$empty/tarvo-history.sqlite" 0
echo "  $(du -m "$full/tarvo-history.sqlite" | cut -f1) MB"

select="SELECT id, start_utc, end_utc, seconds, time_limit, count_down, rate, attendees, money, excess, note, uid, roles_rate FROM runs WHERE start_utc >= -9223372036854775808 AND start_utc < 9223372036854775807 ORDER BY start_utc, id"
# The same columns as the export writes them, formatted by SQLite: local dates and times, the
# duration, the words, money with its decimals.
formatted="SELECT date(start_utc / 1000, 'unixepoch', 'localtime'), time(start_utc / 1000, 'unixepoch', 'localtime'),
  time(end_utc / 1000, 'unixepoch', 'localtime'), printf('%02d:%02d:%02d', seconds / 3600, seconds / 60 % 60, seconds % 60),
  seconds, CASE time_limit WHEN 0 THEN 'Budget' ELSE 'Zeitlimit' END, CASE count_down WHEN 0 THEN 'aufwärts' ELSE 'abwärts' END,
  printf('%d,%02d', rate / 10000, rate % 10000 / 100), attendees, printf('%d,%04d', money / 10000, abs(money) % 10000),
  CASE excess WHEN 0 THEN 'nein' ELSE 'ja' END, note, printf('%d,%02d', rate * attendees / 10000, rate * attendees % 10000 / 100)
  FROM runs WHERE start_utc >= -9223372036854775808 AND start_utc < 9223372036854775807 ORDER BY start_utc, id"

# command... -> "seconds peak-KiB"
timed() { /usr/bin/time -f '%e %M' -o "$WORK/time" "$@" >/dev/null 2>&1; cat "$WORK/time"; }

# Ctrl+H in a fresh program of the folder: ms from the key to Verlauf's first paint.
ctrl_h() { # folder
  local wid ms
  start_tarvo "$1"
  wid=$(wait_window '^Tarvo$') || fail "no window"
  for _ in $(seq 50); do
    xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || true
    [ "$(xdotool getactivewindow 2>/dev/null)" = "$wid" ] && break
    sleep 0.1
  done
  # From the exec of the key's sender: the same few milliseconds on both sides.
  ms=$("$build/bench/first_shown" Verlauf xdotool key --clearmodifiers ctrl+h)
  keys "$wid" ctrl+q
  wait_exit "$TARVO_PID" 10
  [ "$EXIT_CODE" = timeout ] && kill "$TARVO_PID"
  echo "${ms#* }"
}

: >"$WORK/figures"
for run in $(seq "$runs"); do
  read -r tarvo_s tarvo_kib < <(cd "$full" && timed env -u DISPLAY ./tarvo --export-csv "$WORK/export.csv")
  # The program's own floor: loaded with every library it links, and nothing done.
  read -r _ loaded_kib < <(cd "$full" && timed env -u DISPLAY ./tarvo --version)
  read -r csv_s csv_kib < <(timed sh -c "sqlite3 -csv '$full/tarvo-history.sqlite' \"$select\" >'$WORK/sqlite.csv'")
  read -r fmt_s _ < <(timed sh -c "sqlite3 -csv '$full/tarvo-history.sqlite' \"$formatted\" >'$WORK/formatted.csv'")
  shown_full=$(ctrl_h "$full")
  shown_empty=$(ctrl_h "$empty")
  echo "$run $tarvo_s $csv_s $fmt_s $tarvo_kib $csv_kib $shown_full $shown_empty $loaded_kib $((tarvo_kib - loaded_kib))" |
    tee -a "$WORK/figures"
done
echo "Each run: export s, sqlite3 -csv s, sqlite3 formatting s, export KiB, sqlite3 -csv KiB, Ctrl+H ms over $rows rows, over none, tarvo --version KiB, the export's KiB above it"
awk -v rows="$rows" '
  function sort(a, n,   i, j, t) { for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t } }
  function median(a, n) { return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2 }
  # figure: ours (column), baseline (column), a unit
  function figure(name, o, b, baseline, unit,   i, r, x, y, n, f) {
    n = NR
    for (i = 1; i <= n; i++) { x[i] = col[i, o]; y[i] = col[i, b]; r[i] = col[i, o] / (col[i, b] > 0 ? col[i, b] : 1e-9) }
    sort(x, n); sort(y, n); sort(r, n)
    f = unit == "s" ? "%.2f" : unit == "ms" ? "%.1f" : "%.0f"
    printf "%s: " f " %s (" f "-" f ") against %s " f " %s (" f "-" f "): %.2fx (%.2f-%.2f) over %d runs\n",
      name, median(x, n), unit, x[1], x[n], baseline, median(y, n), unit, y[1], y[n], median(r, n), r[1], r[n], n
  }
  { for (i = 1; i <= NF; i++) col[NR, i] = $i }
  END {
    figure("tarvo --export-csv of " rows " rows", 2, 3, "sqlite3 -csv of the same SELECT", "s")
    figure("tarvo --export-csv of " rows " rows", 2, 4, "a sqlite3 SELECT formatting the same columns", "s")
    figure("the export'"'"'s peak memory", 5, 6, "sqlite3 -csv'"'"'s", "KiB")
    figure("the program loaded and nothing done (tarvo --version)", 9, 6, "sqlite3 -csv'"'"'s", "KiB")
    figure("the export'"'"'s memory above the program loaded", 10, 6, "sqlite3 -csv'"'"'s", "KiB")
    figure("Ctrl+H to Verlauf painted over " rows " rows", 7, 8, "the same over an empty history", "ms")
  }' "$WORK/figures"
