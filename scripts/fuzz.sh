#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the fuzz targets for a while (MINUTES in all, shared between them; default 2) on the
# sanitized clang build, and prints executions, the coverage reached and findings. New inputs go to a work folder, not
# into the repository's corpus.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
minutes=${1:-2}
"$here/scripts/setup.sh"
build=$(bash "$here/scripts/configure.sh" sanitize)
cmake --build "$build" --target fuzz_inifile fuzz_value_forms fuzz_startup fuzz_calendar
work=$(mktemp -d)
targets=(inifile value_forms startup calendar)
seconds=$((minutes * 60 / ${#targets[@]}))
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$here/tests/lsan.supp
for t in "${targets[@]}"; do
  mkdir -p "$work/$t/corpus" "$work/$t/findings"
  cp "$here/fuzz/corpus/$t/"* "$work/$t/corpus/"
  (cd "$work/$t/findings" && "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -max_len=4096 \
    -print_final_stats=1 "$work/$t/corpus" >"$work/$t/log" 2>&1) || true
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$t/log")
  # Coverage as libFuzzer counts it: edges of the instrumented code (the target and the libraries).
  cov=$(grep -o 'cov: [0-9]*' "$work/$t/log" | tail -n1 | cut -d' ' -f2)
  features=$(grep -o 'ft: [0-9]*' "$work/$t/log" | tail -n1 | cut -d' ' -f2)
  found=$(find "$work/$t/findings" -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' | wc -l)
  echo "fuzz_$t: ${seconds} s, ${execs:-?} executions, coverage ${cov:-?} edges (${features:-?} features)," \
    "$(ls "$work/$t/corpus" | wc -l) inputs in the corpus, $found findings"
  [ "$found" = 0 ] || { echo "  findings and log in $work/$t"; tail -n 30 "$work/$t/log"; }
done
echo "work folder: $work"
