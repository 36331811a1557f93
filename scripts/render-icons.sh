#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the pictures in resources/icons from their SVG sources (for a developer who changed one;
# the PNGs are kept in the repository, so building needs no SVG renderer).
set -euo pipefail
cd "$(dirname "$0")/../resources/icons"
command -v rsvg-convert >/dev/null || { echo "rsvg-convert is needed: apt-get install librsvg2-bin"; exit 1; }
for size in $(cat sizes); do
  rsvg-convert -w "$size" -h "$size" tarvo.svg -o "tarvo-$size.png"
  rsvg-convert -w "$size" -h "$size" tarvo-pencil.svg -o "tarvo-pencil-$size.png"
done
rsvg-convert -w 80 -h 15 logo.svg -o logo.png
rsvg-convert -w 160 -h 30 logo.svg -o logo@2x.png
