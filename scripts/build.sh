#!/usr/bin/env bash
# Configures and builds into build/ (the program is build/tarvo).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/configure.sh >/dev/null
cmake --build build --parallel "$(nproc)"
