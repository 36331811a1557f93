#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what Tarvo needs on Debian 12, only what is missing:
#   setup.sh run    building and running the program (and its screenshot on a virtual display)
#   setup.sh test   that and everything the tests call: the sanitizer compiler, the servers and
#                   browser the tests talk to, the package tools (the default)
# Packages are installed without their recommendations, so every tool a script calls is named here,
# even where a developer's machine happens to have it already.
set -euo pipefail

run=(
  g++ cmake ninja-build pkg-config ccache
  qt6-base-dev qt6-httpserver-dev qt6-websockets-dev libqrencode-dev libical-dev libqt6sql6-sqlite libsqlite3-dev libasound2-dev libx11-dev libxdamage-dev
  libqt6sql6-psql qtkeychain-qt6-dev qt6-wayland qt6-translations-l10n qt6-l10n-tools
  fontconfig fonts-dejavu-core
  xdg-utils xvfb xauth openbox trayer xdotool imagemagick
)
test=(
  clang libclang-rt-14-dev llvm
  postgresql-15 sqlite3
  x11-utils x11-xserver-utils wmctrl tesseract-ocr dbus-daemon libglib2.0-bin
  weston at-spi2-core python3-pyatspi chromium zbar-tools iproute2 curl radicale
  build-essential desktop-file-utils appstream dpkg-dev debhelper lintian man-db file
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix wine64 nsis tcl locales
)
case "${1:-test}" in
  run) packages=("${run[@]}") ;;
  test) packages=("${run[@]}" "${test[@]}") ;;
  *) echo "usage: setup.sh [run|test]" >&2; exit 2 ;;
esac

# The process that holds the package manager's lock, if one does (a fresh machine often runs its
# automatic upgrades at first boot): found by the lock file's inode among the kernel's locks.
lock_holder() {
  local lock inode pid
  for lock in /var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock; do
    [ -e "$lock" ] || continue
    inode=$(stat -c %i "$lock")
    pid=$(awk -v i=":$inode" '$6 ~ i"$" {print $5; exit}' /proc/locks 2>/dev/null)
    [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null && echo "$(cat "/proc/$pid/comm" 2>/dev/null) (pid $pid, $lock)" && return 0
  done
  return 1
}
wait_for_package_manager() {
  local holder told=""
  while holder=$(lock_holder); do
    [ "$holder" = "$told" ] || echo "Waiting for the package manager, busy with: $holder"
    told=$holder
    sleep 2
  done
}

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "Missing: ${missing[*]}. Installing them needs root: run this as root, or install sudo." >&2; exit 1; }
    sudo="sudo"
  fi
  echo "Installing (${1:-test}): ${missing[*]}"
  wait_for_package_manager
  # Also asked to wait where the lock is taken between the check and the call.
  $sudo apt-get -o DPkg::Lock::Timeout=1800 update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=1800 install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
