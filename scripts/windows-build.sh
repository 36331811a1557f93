#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-builds the Windows program and its tests into build-windows/ (warnings as errors, as the
# Linux build): the toolchain from its cache (scripts/windows-toolchain.sh builds what is missing),
# the pictures made by the Linux build's own tool. Prints the build folder.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
prefix=$(bash "$here/scripts/windows-toolchain.sh")
build="$here/build-windows"
linux=$(bash "$here/scripts/configure.sh")
cmake --build "$linux" --target raw_picture >/dev/null
launcher=()
command -v ccache >/dev/null &&
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER="$here/scripts/ccache.sh" -DCMAKE_C_COMPILER_LAUNCHER="$here/scripts/ccache.sh")
# Only the toolchain's own pkg-config files: the machine's would name Linux libraries.
export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" PKG_CONFIG_PATH=""
[ -f "$build/CMakeCache.txt" ] || cmake -S "$here" -B "$build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$prefix/lib/cmake/Qt6/qt.toolchain.cmake" -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_BUILD_TYPE=Release -DTARVO_WERROR=ON -DTARVO_HOST_RAW_PICTURE="$linux/resources/raw_picture" \
  -DTARVO_WEB_PAGE="https://tarvo.org/" "${launcher[@]}" >/dev/null
cmake --build "$build" --parallel "${TARVO_WINDOWS_JOBS:-$(nproc)}" >&2
echo "$build"
