#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds the program (only the program: the first build takes about two
# minutes on two cores, later ones seconds) and starts it. Without a display it starts Tarvo on a
# virtual one (Xvfb) with a window manager and a notification area, saves a screenshot and prints
# its path.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/setup.sh" run
[ -f "$here/build/CMakeCache.txt" ] || echo "First build: about two minutes on two cores."
bash "$here/scripts/configure.sh" >/dev/null
cmake --build "$here/build" --target tarvo --parallel "$(nproc)"

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$here/build/tarvo"
fi

echo "No display is available: starting Tarvo on a virtual display (Xvfb)."
work="$(mktemp -d)"
xvfb= wm= tray= tarvo=
end() {
  for pid in $tarvo $tray $wm $xvfb; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
}
trap end EXIT
trap 'exit 130' INT TERM
# Xvfb picks a free display and names it once it is up.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { echo "Xvfb did not start."; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
openbox >/dev/null 2>&1 &
wm=$!
trayer --edge top --align right --widthtype pixel --width 120 --height 24 >/dev/null 2>&1 &
tray=$!
sleep 0.5
mkdir -m 700 "$work/runtime"
XDG_RUNTIME_DIR="$work/runtime" "$here/build/tarvo" >"$work/tarvo.log" 2>&1 &
tarvo=$!
for _ in $(seq 100); do
  xdotool search --onlyvisible --name '^(Tarvo|Informationen)$' >/dev/null 2>&1 && break
  kill -0 $tarvo 2>/dev/null || break
  sleep 0.1
done
if xdotool search --onlyvisible --name '^Informationen$' >/dev/null 2>&1; then
  echo "Tarvo is already running on this machine: only one copy runs at a time, so this one was refused."
  exit 1
fi
if ! kill -0 $tarvo 2>/dev/null; then
  echo "Tarvo ended at once:"; cat "$work/tarvo.log"; exit 1
fi
sleep 1
shot="$work/tarvo.png"
import -window root "$shot"
echo "Screenshot: $shot"
echo "Tarvo keeps running on the virtual display $DISPLAY; press Ctrl+C to end it."
wait $tarvo
