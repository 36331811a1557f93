#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The team's fault loop, as many rounds as asked: in each, a sender killed as each step of its
# send begins and the server stopped at each step, each against a PostgreSQL server of its own;
# after each point the next start leaves every local row on the server once. Prints each point's
# rows on both sides and the count of points tried.
#   bench/team_kill_soak.sh BUILD-FOLDER [ROUNDS]
set -euo pipefail
build=${1:?build folder}
rounds=${2:-1}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
tried=0
for ((round = 1; round <= rounds; round++)); do
  out=$(TARVO_TEAMSENDER="$build/tests/teamsender" TARVO_SOURCE_DIR="$source_dir" \
    "$build/tests/tst_team" aSendCutAtAnyStepShouldLeaveEveryRowOnce 2>&1) || { echo "$out" | grep -E "FAIL|Loc"; exit 1; }
  echo "$out" | grep -E "QINFO.*local rows" | sed 's/^QINFO *: [^)]*) /  /'
  tried=$((tried + $(echo "$out" | grep -c "QINFO.*local rows")))
done
echo "$rounds rounds, $tried failure points tried, every local row on the server once after each"
