#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package the Debian way (dpkg-buildpackage, with the hardening flags) from a copy
# of the sources, so the source tree stays clean, and prints the path of the .deb.
#   package.sh [OUTPUT-FOLDER]   (default: build-package)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
out="$(mkdir -p "${1:-$here/build-package}" && cd "${1:-$here/build-package}" && pwd)"
# The copy is built at the same place whatever the clone's, so a compiler cache finds the objects of
# an earlier build (the build flags name the source folder); one build at a time.
work="${TMPDIR:-/tmp}/tarvo-package-$(id -u)"
mkdir -p "$work"
exec 9>"$work/lock"
flock 9
src="$work/tarvo"
rm -rf "$src" "$work"/*.deb "$work"/*.buildinfo "$work"/*.changes "$out"/tarvo_*.deb "$out"/tarvo-dbgsym_*.deb "$out"/tarvo_*.changes "$out"/tarvo_*.buildinfo
mkdir -p "$src"
tar -C "$here" --exclude='./build*' --exclude=./.git --exclude=./debian/tarvo --exclude=./obj-\* -c . | tar -C "$src" -x
# debhelper gives the build a home of its own: the cache is named, or it would start empty each time.
if [ -d /usr/lib/ccache ]; then
  export PATH="/usr/lib/ccache:$PATH" CCACHE_BASEDIR="$src" CCACHE_NOHASHDIR=1 CCACHE_DIR="${CCACHE_DIR:-$(ccache -k cache_dir)}" \
    CCACHE_SLOPPINESS=pch_defines,time_macros
fi
(cd "$src" && dpkg-buildpackage -us -uc -b) >"$out/build.log" 2>&1 || {
  tail -n 30 "$out/build.log" >&2
  exit 1
}
# The .changes and .buildinfo beside the packages: what was built, from what, with which tools.
mv "$work"/tarvo_*.deb "$work"/tarvo-dbgsym_*.deb "$work"/tarvo_*.changes "$work"/tarvo_*.buildinfo "$out"/
rm -rf "$src"
ls "$out"/tarvo_*.deb
