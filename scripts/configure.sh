#!/usr/bin/env bash
# Configures a build folder once: build/ (g++), or with "sanitize" build-sanitize/ (clang with the
# sanitizers and the fuzz targets). Prints the folder.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
case "${1:-}" in
  sanitize)
    build="$here/build-sanitize"
    [ -f "$build/CMakeCache.txt" ] || CXX=clang++ cmake -S "$here" -B "$build" -G Ninja -DTARVO_SANITIZE=ON \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null ;;
  *)
    build="$here/build"
    [ -f "$build/CMakeCache.txt" ] || cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null ;;
esac
echo "$build"
