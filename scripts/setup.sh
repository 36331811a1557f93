#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what building, running and testing Tarvo need on Debian 12, only what is missing.
set -euo pipefail

packages=(
  g++ clang libclang-rt-14-dev cmake ninja-build pkg-config ccache
  qt6-base-dev qt6-httpserver-dev qt6-websockets-dev libqrencode-dev libical-dev libqt6sql6-sqlite libsqlite3-dev libasound2-dev libx11-dev libxdamage-dev
  libqt6sql6-psql qtkeychain-qt6-dev postgresql-15
  fontconfig fonts-dejavu-core
  xvfb xauth openbox trayer xdotool wmctrl x11-utils x11-xserver-utils imagemagick tesseract-ocr dbus-daemon
  weston qt6-wayland at-spi2-core python3-pyatspi chromium zbar-tools iproute2 curl
  qt6-translations-l10n desktop-file-utils appstream dpkg-dev debhelper lintian man-db file
)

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
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "Installing: ${missing[*]}"
  wait_for_package_manager
  # Also asked to wait where the lock is taken between the check and the call.
  $sudo apt-get -o DPkg::Lock::Timeout=1800 update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=1800 install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
