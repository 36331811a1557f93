#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package the Debian way (dpkg-buildpackage, with the hardening flags) from a copy
# of the sources, so the source tree stays clean, and prints the path of the .deb.
#   package.sh [OUTPUT-FOLDER]   (default: build-package)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
out="$(mkdir -p "${1:-$here/build-package}" && cd "${1:-$here/build-package}" && pwd)"
src="$out/tarvo"
rm -rf "$src" "$out"/*.deb "$out"/*.buildinfo "$out"/*.changes
mkdir -p "$src"
tar -C "$here" --exclude='./build*' --exclude=./.git --exclude=./debian/tarvo --exclude=./obj-\* -c . | tar -C "$src" -x
# A compiler cache where there is one: the sources' copy is always at the same place.
if [ -d /usr/lib/ccache ]; then
  export PATH="/usr/lib/ccache:$PATH" CCACHE_BASEDIR="$src" CCACHE_NOHASHDIR=1
fi
(cd "$src" && dpkg-buildpackage -us -uc -b) >"$out/build.log" 2>&1 || {
  tail -n 30 "$out/build.log" >&2
  exit 1
}
ls "$out"/tarvo_*.deb
