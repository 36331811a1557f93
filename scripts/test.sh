#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds, and runs every test twice: in the normal build (g++), and in a
# clang build with AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer, which also
# replays the fuzz corpora; builds the Debian package, which the normal suite checks; then the
# Windows program cross-built and tested under Wine (scripts/windows-tests.sh). Unit and window tests run offscreen; end-to-end tests under Xvfb with a
# window manager and a notification area. Ends with CTest's summary of each build, then the time
# each phase took.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
phases=()
phase() { # name command...
  local name=$1 start=$SECONDS status=0
  shift
  "$@" || status=$?
  phases+=("$(printf '%-24s %4d s' "$name" $((SECONDS - start)))$([ $status = 0 ] || echo "  (failed, exit $status)")")
  return $status
}
# The times are printed however the run ends: a failed phase's too.
print_times() {
  echo "Time by phase:"
  printf '  %s\n' "${phases[@]}"
  command -v ccache >/dev/null && ccache --show-stats 2>/dev/null | grep -iE "hits|misses" | sed 's/^/  ccache: /' || true
}
trap print_times EXIT
suite() { # build folder
  # Most tests wait (for a window, a file, the meter's second) far more than they compute: two
  # for each core keep the cores busy.
  (cd "$1" && ctest --output-on-failure --parallel $(($(nproc) * 2)) --timeout 600)
}

phase "set-up" "$here/scripts/setup.sh" test
phase "build" "$here/scripts/build.sh"
phase "package" bash "$here/scripts/package.sh" "$here/build/package"
phase "tests" suite "$here/build"

echo "The same suite with the sanitizers (clang):"
sanitize=$(bash "$here/scripts/configure.sh" sanitize)
phase "sanitizer build" cmake --build "$sanitize" --parallel "$(nproc)"
phase "sanitizer tests" suite "$sanitize"

echo "The Windows program under Wine:"
phase "windows" bash "$here/scripts/windows-tests.sh"

