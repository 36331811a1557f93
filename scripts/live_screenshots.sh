#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Screenshots of the live view for the README: the page in headless Chromium on a phone-sized and
# a projector-sized window (the phone's with the remote), the dialog "Live-Ansicht teilen" in the
# network with its QR codes and off for this machine only, and the second screen beside the
# window on a display of two monitors. Writes docs/screenshots/live-*.png and second-screen.png.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/setup.sh"
build=$(bash "$here/scripts/configure.sh")
cmake --build "$build" --target tarvo cdpdriver >/dev/null
if [ -z "${TARVO_OWN_NETNS:-}" ]; then exec bash "$here/tests/own-netns.sh" bash "$0" "$@"; fi
source "$here/tests/e2e/lib.sh" "$build/tarvo"
ip link set lo up 2>/dev/null || true
# An address in the network of the namespace (one for documentation, RFC 5737), for the codes.
lan=192.0.2.10
{ ip link add tarvo0 type veth peer name tarvo1 && ip addr add "$lan/24" dev tarvo0 &&
  ip link set tarvo1 up && ip link set tarvo0 up; } 2>/dev/null ||
  echo "note: no address in the network here; the dialog's picture shows none" >&2
XVFB_SCREEN=2560x800x24 XVFB_MONITORS="links:1280x800+0+0 rechts:1280x800+1280+0" start_display
out=$here/docs/screenshots
mkdir -p "$out"
port=8733
dir=$WORK/tarvo
install_copy "$dir" "[Default]\nHourlyRate=90\nAttendees=6\nBudget=900\nRemain=512,25\nCountDown=1\nLiveView=1\nLiveViewPort=$port\n"
start_tarvo "$dir"
wid=$(wait_window '^Tarvo$') || fail "no window"
wait_for 10 curl -s -o /dev/null "http://127.0.0.1:$port/readouts" || fail "the view does not answer"
key=$(sed -n 's/^LiveViewKey=//p' "$dir/tarvo.ini")
keys "$wid" ctrl+a

# The dialog, from the menu by its mnemonic.
keys "$wid" shift+F10
sleep 0.5
xdotool key l
dialog=$(wait_window '^Live-Ansicht teilen$') || fail "no dialog"
answers() { curl -s -o /dev/null "http://$1:$port/readouts"; }
# In the network ("Im Netzwerk", Alt+N): the addresses and their codes.
keys "$dialog" alt+n
wait_for 10 answers "$lan" || wait_for 10 answers 127.0.0.1 || fail "the view does not answer in the network"
sleep 1
import -window "$dialog" "$out/live-dialog.png"
# This machine only ("Nur dieser Rechner", Alt+D) and off (Alt+A): the addresses whole, no codes.
keys "$dialog" alt+d
keys "$dialog" alt+a
off() { ! answers 127.0.0.1; }
wait_for 10 off || fail "the view still answers when off"
sleep 1
import -window "$dialog" "$out/live-dialog-off.png"
keys "$dialog" alt+a
wait_for 10 answers 127.0.0.1 || fail "the view does not answer on again"
keys "$dialog" Escape

chromium --headless=new --no-sandbox --disable-gpu --no-first-run --remote-debugging-port=0 \
  --user-data-dir="$WORK/chromium" about:blank >"$WORK/chromium.log" 2>&1 &
PIDS+=($!)
coproc CDP { exec "$build/tests/cdpdriver" "$WORK/chromium"; }
PIDS+=($CDP_PID)
read -r hello <&"${CDP[0]}"
[ "$hello" = ready ] || fail "the browser driver: $hello"
cdp() { echo "$*" >&"${CDP[1]}"; local line; read -r line <&"${CDP[0]}"; [ "$line" = ok ] || fail "browser: $* → $line"; }
cdp size 412 860
cdp open "http://127.0.0.1:$port/#key=$key"
cdp wait 10 "document.body.dataset.remote === '1' && !document.body.classList.contains('waiting')"
cdp shot "$out/live-phone.png"
cdp size 1920 1080
cdp open "http://127.0.0.1:$port/"
cdp wait 10 "document.body.dataset.connected === '1'"
cdp shot "$out/live-projector.png"

# The second screen on the right monitor, beside the window on the left.
keys "$wid" F12
sleep 2
import -window root "$WORK/both.png"
convert "$WORK/both.png" -resize 50% "$out/second-screen.png"
ls -1 "$out"/live-*.png "$out/second-screen.png"
