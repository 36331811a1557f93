#!/usr/bin/env bash
# Installs what is missing, builds and starts Tarvo. Without a display it starts Tarvo on a virtual
# one (Xvfb), saves a screenshot and prints its path.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/setup.sh"
"$here/scripts/build.sh"

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$here/build/tarvo"
fi

echo "No display is available: starting Tarvo on a virtual display (Xvfb)."
work="$(mktemp -d)"
display=":$((100 + RANDOM % 500))"
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
tarvo= wm=
trap 'kill $tarvo $wm $xvfb 2>/dev/null || true' EXIT
trap 'exit 130' INT TERM
for _ in $(seq 50); do DISPLAY=$display xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
DISPLAY=$display openbox >/dev/null 2>&1 &
wm=$!
sleep 0.5
DISPLAY=$display XDG_RUNTIME_DIR="$work" "$here/build/tarvo" &
tarvo=$!
for _ in $(seq 50); do DISPLAY=$display xdotool search --name '^Tarvo$' >/dev/null 2>&1 && break; sleep 0.1; done
sleep 1
shot="$work/tarvo.png"
DISPLAY=$display import -window root "$shot"
echo "Screenshot: $shot"
echo "Tarvo keeps running on the virtual display $display; press Ctrl+C to end it."
wait $tarvo
