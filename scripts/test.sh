#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: unit and window tests offscreen, end-to-end
# tests under Xvfb with a window manager and a notification area. Ends with CTest's summary.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/setup.sh"
"$here/scripts/build.sh"
cd "$here/build"
ctest --output-on-failure --parallel "$(nproc)" --timeout 600
