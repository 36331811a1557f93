#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs one Windows test program under wine64, as CTest runs a Linux one: Wine loses the program's
# standard output, so the results come through QtTest's -o into a file, shown after; a fatal Qt
# error would wait in a message box, so every run has a timeout. The Wine prefix, the display
# and the Qt DLLs' folder are the caller's (scripts/windows-tests.sh).
set -uo pipefail
program=$1
shift
out=$(mktemp "${TMPDIR:-/tmp}/tarvo-wine-XXXXXX.txt")
trap 'rm -f "$out"' EXIT
timeout -k 10 "${TARVO_WINE_TIMEOUT:-240}" /usr/lib/wine/wine64 "$program" -o "$(winepath -w "$out" 2>/dev/null || echo "$out"),txt" "$@" 2>/dev/null
code=$?
cat "$out"
[ $code = 124 ] && echo "wine-run: $(basename "$program") did not end within ${TARVO_WINE_TIMEOUT:-240} s"
exit $code
