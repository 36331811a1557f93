#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test twice: in the normal build (g++), and in a
# clang build with AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer, which also
# replays the fuzz corpora. Unit and window tests run offscreen; end-to-end tests under Xvfb with a
# window manager and a notification area. Ends with CTest's summary of each build.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/setup.sh"
"$here/scripts/build.sh"
(cd "$here/build" && ctest --output-on-failure --parallel "$(nproc)" --timeout 600)

echo "The same suite with the sanitizers (clang):"
sanitize=$(bash "$here/scripts/configure.sh" sanitize)
cmake --build "$sanitize" --parallel "$(nproc)"
cd "$sanitize"
ctest --output-on-failure --parallel "$(nproc)" --timeout 600
