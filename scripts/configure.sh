#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Configures a build folder once: build/ (g++), or with "sanitize" build-sanitize/ (clang with the
# sanitizers and the fuzz targets). Prints the folder.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
# A compiler cache kept between runs on this machine: a fresh clone builds from it in seconds.
launcher=()
command -v ccache >/dev/null &&
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER="$here/scripts/ccache.sh" -DCMAKE_C_COMPILER_LAUNCHER="$here/scripts/ccache.sh")
case "${1:-}" in
  sanitize)
    build="$here/build-sanitize"
    # No precompiled headers here: clang names its precompiled file by its full path, which the
    # compiler cache cannot take relative, so a fresh clone would find none of its objects.
    [ -f "$build/CMakeCache.txt" ] || CXX=clang++ cmake -S "$here" -B "$build" -G Ninja -DTARVO_SANITIZE=ON -DTARVO_WERROR=ON -DTARVO_PCH=OFF \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" >/dev/null ;;
  *)
    build="$here/build"
    [ -f "$build/CMakeCache.txt" ] || cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVO_WERROR=ON "${launcher[@]}" >/dev/null ;;
esac
echo "$build"
