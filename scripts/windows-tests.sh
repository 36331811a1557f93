#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows phase of the test command: the toolchain (from its cache, or built), the program,
# its tests and its installer cross-built, then under Wine on a display of its own: the unit and
# window tests (CTest in build-windows, each through tests/windows/wine-run.sh), the end-to-end test of
# tarvo.exe and the installer's install, run and uninstall.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
prefix=$(bash "$here/scripts/windows-toolchain.sh")
build=$(bash "$here/scripts/windows-build.sh")
setup=$(bash "$here/scripts/windows-package.sh")
source "$here/scripts/windows-env.sh"
# A Wine prefix of the build's own, and a display for Wine's windows (a fatal Qt error's box
# among them, which the tests' timeout then ends).
work=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
cleanup() { WINEPREFIX=$WINEPREFIX /usr/lib/wine/wineserver -k 2>/dev/null || true; kill "$xvfb" 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "windows-tests: Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(head -n1 "$work/display")
timeout 120 /usr/lib/wine/wine64 wineboot -i >/dev/null 2>&1
status=0
(cd "$build" && ctest --output-on-failure --parallel "$(nproc)" --timeout 300) || status=1
for test in "e2e_windows $build/tarvo.exe" "e2e_windows_install $setup"; do
  set -- $test
  echo "$1:"
  bash "$here/tests/own-netns.sh" bash "$here/tests/e2e/$1.sh" "$2" "$prefix" || { echo "$1 failed" >&2; status=1; }
done
exit $status
