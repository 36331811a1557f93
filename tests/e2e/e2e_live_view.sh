#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The live view in a real browser (headless Chromium, driven over its DevTools protocol): the page
# shows the window's money and time, read off both screens; it follows the meter and its overrun;
# the remote's Start works with the key and a command without it changes nothing; the page comes
# back by itself after the program restarted. In this network namespace the view is reachable on
# another address of the machine only when the network was chosen.
#   e2e_live_view.sh PROGRAM KEYSTATUS NOTIFYSERVER SNIWATCHER XGRAB CDPDRIVER
source "$(dirname "$0")/lib.sh"
CDPDRIVER=$6
command -v chromium >/dev/null || { echo "skip: no chromium"; exit 77; }

# The namespace's loopback is down until raised; a second address on it stands for the
# machine's address in a network.
ip link set lo up 2>/dev/null || true
lan_address=
if [ "${TARVO_OWN_NETNS:-}" = 1 ] && ip addr add 10.213.0.1/32 dev lo 2>/dev/null; then
  lan_address=10.213.0.1
fi

start_display
# 3600 €/h: one euro a second, counting up to a budget of 12 €.
start_live_view 'HourlyRate=3600\nBudget=12\nCountDown=0\n'
[ ${#key} -ge 32 ] || fail "no remote key stored: '$key'"
pass "the view listens on 127.0.0.1:$port, a key of ${#key} characters stored"

# The browser, and its driver on a pipe of this shell.
chromium --headless=new --no-sandbox --disable-gpu --no-first-run --remote-debugging-port=0 \
  --user-data-dir="$WORK/chromium" about:blank >"$WORK/chromium.log" 2>&1 &
PIDS+=($!)
coproc CDP { exec "$CDPDRIVER" "$WORK/chromium"; }
PIDS+=($CDP_PID)
read -r -t $((60 * PATIENCE)) hello <&"${CDP[0]}" || fail "the browser driver did not start"
[ "$hello" = ready ] || fail "the browser driver: $hello"
cdp() { echo "$*" >&"${CDP[1]}"; local line; read -r -t $((90 * PATIENCE)) line <&"${CDP[0]}" || line="(no answer)"; echo "$line"; }
expect() { local got; got=$(cdp "$@"); [ "$got" = ok ] || fail "browser: $* → $got"; }
press() { [ "$(cdp eval "document.querySelector('[data-command=$1]').click(); true")" = true ] || fail "no button $1"; }

# The money and the time of a screenshot of the page (phone-sized: one readout above the other).
page_shot() { expect shot "$WORK/page.png"; }
page_money() { ocr "$WORK/page.png" 412x370+0+28; }
page_time() { ocr "$WORK/page.png" 412x360+0+440; }
window_money() { import -window "$wid" "$WORK/window.png" 2>/dev/null; ocr "$WORK/window.png" 410x170+0+30; }
window_time() { import -window "$wid" "$WORK/window.png" 2>/dev/null; ocr "$WORK/window.png" 410x150+0+230; }

expect size 412 860
expect open "http://127.0.0.1:$port/"
expect wait 10 "document.body.dataset.connected === '1'"
expect wait 5 "document.body.classList.contains('waiting')"

# A command without the key, or with a wrong one, is refused and changes nothing.
before=$(cat "$dir/tarvo.ini")
for auth in "" "Authorization: Bearer wrong-key-wrong-key-wrong-key" "Authorization: Bearer ${key}x"; do
  code=$(curl -s -o /dev/null -w '%{http_code}' -X POST ${auth:+-H "$auth"} "http://127.0.0.1:$port/api/start")
  [ "$code" = 403 ] || fail "a start with '${auth:-no key}' answered $code"
done
sleep 1.5 # a second for a start that should not have happened to show
[ "$(cat "$dir/tarvo.ini")" = "$before" ] || fail "a refused command changed the settings file"
readouts | grep -q '"running":false' || fail "a refused command started the meter: $(readouts)"
[ "$(cdp eval "document.getElementById('remote').hidden")" = true ] || fail "the remote shows without a key"
pass "commands without the key refused (403), nothing changed, no remote on the page"

# With the key: the remote, and its Start starts the meter.
expect open "http://127.0.0.1:$port/#key=$key"
expect wait 10 "document.body.dataset.remote === '1'"
press start
expect wait 10 "!document.body.classList.contains('waiting')"
readouts | grep -q '"running":true' || fail "the remote's Start did not start the meter: $(readouts)"
pass "the remote's Start started the meter"

# The page follows the meter: its money changes over two seconds.
page_shot
first=$(page_money)
[[ "$first" =~ ^[0-9]+[,.][0-9][0-9]\ €$ ]] || fail "the page's money reads '$first'"
page_changed() { page_shot; [ "$(page_money)" != "$first" ]; }
wait_for 4 page_changed || fail "the page's money stayed at $first"
pass "the page's money changes: $first, then $(page_money)"

# Paused, the page and the window read the same.
press pause
expect wait 10 "document.body.classList.contains('waiting')"
same_as_window() {
  page_shot
  local pm pt wm wt
  pm=$(page_money) pt=$(page_time) wm=$(window_money) wt=$(window_time)
  echo "page $pm $pt, window $wm $wt" >"$WORK/last-reading"
  [ -n "$pm" ] && [ "$pm" = "$wm" ] && [ -n "$pt" ] && [ "$pt" = "$wt" ]
}
wait_for 5 same_as_window || fail "the page and the window differ"
pass "paused: $(cat "$WORK/last-reading")"

# The overrun's look arrives in the page.
press start
expect wait 30 "document.body.dataset.look === 'overrun'"
[ "$(cdp eval "getComputedStyle(document.body).backgroundColor")" = '"rgb(26, 26, 26)"' ] ||
  fail "the overrun's look: background $(cdp eval "getComputedStyle(document.body).backgroundColor")"
[ "$(cdp eval "document.getElementById('moneyHeader').textContent")" = '"Budget überschritten um:"' ] ||
  fail "the overrun's header: $(cdp eval "document.getElementById('moneyHeader').textContent")"
pass "the overrun's look and headers in the page"

# The program ends and starts again: the page says so and comes back by itself.
kill "$TARVO_PID"
wait_exit "$TARVO_PID" 10
[ "$EXIT_CODE" = 0 ] || fail "the program ended with $EXIT_CODE"
expect wait 10 "document.body.dataset.connected === '0'"
start_tarvo "$dir"
wid=$(wait_window '^Tarvo$') || fail "no window after the restart"
expect wait 20 "document.body.dataset.connected === '1'"
expect wait 5 "document.body.dataset.look === 'overrun' && document.body.classList.contains('waiting')"
pass "the page reconnected after the program's restart"

# Only this machine: another address of it is not served.
if [ -n "$lan_address" ]; then
  code=$(curl -s -o /dev/null -w '%{http_code}' --max-time 3 "http://$lan_address:$port/readouts" || true)
  [ "$code" = 000 ] || fail "with 'Nur dieser Rechner' $lan_address answered $code"
  kill "$TARVO_PID"
  wait_exit "$TARVO_PID" 10
  sed -i 's/^LiveViewLan=.*/LiveViewLan=1/' "$dir/tarvo.ini"
  start_tarvo "$dir"
  wid=$(wait_window '^Tarvo$') || fail "no window in the network's mode"
  lan_readouts() { curl -s --max-time 2 "http://$lan_address:$port/readouts" | grep -q '"money"'; }
  wait_for 10 lan_readouts || fail "with 'Im Netzwerk' $lan_address does not serve the view"
  # A name that is not this machine's is refused, as a page renamed to it would be.
  code=$(curl -s -o /dev/null -w '%{http_code}' -H "Host: elsewhere.example:$port" "http://$lan_address:$port/readouts")
  [ "$code" = 403 ] || fail "a foreign Host answered $code"
  pass "$lan_address: refused with 'Nur dieser Rechner', served with 'Im Netzwerk', a foreign Host refused"
else
  echo "note: no namespace of its own, or no second address in it; the network's check left out"
fi
