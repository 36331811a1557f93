#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Configures and builds into build/ (the program is build/tarvo).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/configure.sh >/dev/null
cmake --build build --parallel "$(nproc)"
