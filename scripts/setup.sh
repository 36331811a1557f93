#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what building, running and testing Tarvo need on Debian 12, only what is missing.
set -euo pipefail

packages=(
  g++ clang libclang-rt-14-dev cmake ninja-build pkg-config ccache
  qt6-base-dev libqt6sql6-sqlite qt6-charts-dev libqt6opengl6-dev libasound2-dev libx11-dev libxdamage-dev
  fontconfig fonts-dejavu-core
  xvfb xauth openbox trayer xdotool wmctrl x11-utils imagemagick tesseract-ocr dbus-daemon
  qt6-translations-l10n desktop-file-utils appstream dpkg-dev file
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
