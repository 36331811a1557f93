#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Kills a writer of the run history with SIGKILL while it writes rows, a thousand times (or as
# many as asked), and checks after each kill that the file opens, passes PRAGMA integrity_check and
# holds every row the writer saw committed. Prints the count of kills and rows.
#   bench/history_kill_soak.sh BUILD-FOLDER [KILLS]
set -euo pipefail
build=${1:?build folder}
TARVO_HISTORY_KILLS=${2:-1000} QT_QPA_PLATFORM=offscreen \
  "$build/tests/tst_history" aKilledWriterShouldLeaveEveryCompletedRow 2>&1 | grep -E "kills|FAIL|Totals"
