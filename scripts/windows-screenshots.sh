#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Screenshots of the Windows program under Wine for the README: counting, and in the overrun.
# Under Xvfb with a window manager, in a Wine prefix of their own. Writes
# docs/screenshots/windows-counting.png and docs/screenshots/windows-overrun.png.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
prefix=$(bash "$here/scripts/windows-toolchain.sh")
build=$(bash "$here/scripts/windows-build.sh")
if [ -z "${TARVO_OWN_NETNS:-}" ]; then exec bash "$here/tests/own-netns.sh" bash "$0" "$@"; fi
source "$here/tests/e2e/lib.sh" "$build/tarvo.exe"
build=$WORK
source "$here/scripts/windows-env.sh"
start_display
trap 'WINEPREFIX=$WINEPREFIX /usr/lib/wine/wineserver -k 2>/dev/null; cleanup' EXIT
mkdir -p "$WORK/locale" && localedef -i de_DE -f UTF-8 "$WORK/locale/de_DE.UTF-8" 2>/dev/null
german=(env LOCPATH="$WORK/locale" LC_ALL=de_DE.UTF-8)
"${german[@]}" timeout 120 /usr/lib/wine/wine64 wineboot -i >/dev/null 2>&1
out=$here/docs/screenshots
shoot() { # name settings ready-command...
  local name=$1 settings=$2 dir=$WORK/$1 pid wid
  shift 2
  mkdir -p "$dir"
  cp "$PROGRAM" "$dir/tarvo.exe"
  printf '%b' "$settings" >"$dir/tarvo.ini"
  (cd "$dir" && exec "${german[@]}" timeout -k 5 120 /usr/lib/wine/wine64 ./tarvo.exe >/dev/null 2>&1) &
  pid=$!
  PIDS+=($pid)
  wid=$(wait_window '^Tarvo$' 30) || fail "$name: no window"
  keys "$wid" ctrl+a
  wait_for 10 "$@" "$wid" "$dir" || fail "$name: not ready: $(cat "$WORK/last-reading" 2>/dev/null)"
  import -window "$wid" "$out/windows-$name.png"
  keys "$wid" ctrl+q
  wait_exit "$pid" 20
  echo "$out/windows-$name.png"
}
counting() { money_between "$1" 140 149; }
overran() { ini_is "$2" BAlarm 1 && sleep 1.5; }
shoot counting '[Default]\r\nHourlyRate=3600\r\nBudget=150\r\n' counting
shoot overrun '[Default]\r\nHourlyRate=3600\r\nBudget=2\r\n' overran
