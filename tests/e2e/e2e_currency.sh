#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Counting in dollars as a person sees it: a run counted in euros first, then the program started
# with USD in its settings file counts 90 $/h for ten seconds; the window (read off the screen),
# the live page in headless Chromium, "tarvo --status", the bus and the exported CSV all show
# dollars, and Verlauf shows the euros and the dollars as two sums, never added together.
#   e2e_currency.sh PROGRAM KEYSTATUS NOTIFYSERVER SNIWATCHER XGRAB CDPDRIVER
source "$(dirname "$0")/lib.sh"
CDPDRIVER=$6
command -v chromium >/dev/null || { echo "skip: no chromium"; exit 77; }
ip link set lo up 2>/dev/null || true
start_display
dir=$WORK/tarvo
tarvo() { (cd "$dir" && timeout $((10 * PATIENCE)) ./tarvo "$@"); }

# The window's money readout as read off the screen, the no-break space as a space.
window_money() { import -window "$1" "$WORK/window.png" 2>/dev/null && ocr "$WORK/window.png" 410x170+0+30; }
money_matches() { # window regex
  window_money "$1" >"$WORK/last-reading" || return 1
  [[ "$(cat "$WORK/last-reading")" =~ $2 ]]
}

# A run in euros: 3600 €/h, counted up for a few seconds, then paused and the program ended.
install_copy "$dir" '[Default]\nHourlyRate=3600\nBudget=500\nCountDown=0\n'
start_tarvo "$dir"
wid=$(wait_window '^Tarvo$') || fail "no window"
keys "$wid" ctrl+a
wait_for 10 money_matches "$wid" '^[3-9],[0-9][0-9] €$' || fail "the euro run does not count: $(cat "$WORK/last-reading")"
keys "$wid" ctrl+w
saved() { [ -n "$(ini_value "$dir" Remain)" ]; }
wait_for 5 saved || fail "Warten did not save the euro run"
euros=$(ini_value "$dir" Remain)
keys "$wid" ctrl+q
wait_exit "$TARVO_PID" 10; [ "$EXIT_CODE" = 0 ] || fail "Ctrl+Q gave $EXIT_CODE"
pass "a run in euros counted: $euros €"

# Started in English with USD in a new settings file (the history stays): 90 $/h, 0,025 $ a second.
start_live_view 'HourlyRate=90\nBudget=100\nCountDown=0\nCurrency=USD\nLanguage=en\n'
money_json() { readouts | sed -n 's/.*"money":"\([^"]*\)".*/\1/p'; }
[[ "$(money_json)" == *'$' ]] || fail "the waiting run's money is not in dollars: $(readouts)"
keys "$wid" ctrl+a
# Ten seconds counted: 0,25 $ (the pause may come with a tick more).
ten_seconds() { [[ "$(money_json)" =~ ^0,(2[5-9]|30). ]]; }
wait_for 20 ten_seconds || fail "ten seconds at 90 \$/h did not come to 0,25 \$: $(readouts)"
keys "$wid" ctrl+w
paused() { readouts | grep -q '"running":false'; }
wait_for 5 paused || fail "Warten did not pause"
shown=$(money_json)
amount=${shown%?$}
[[ "$amount" =~ ^0,(2[5-9]|30)$ ]] || fail "the paused run reads '$shown'"
pass "90 \$/h for ten seconds: $shown"

wait_for 5 money_matches "$wid" "^$amount \\\$$" || fail "the window reads '$(cat "$WORK/last-reading")', not $amount \$"
pass "the window shows $(cat "$WORK/last-reading")"

# The live page in a real browser.
chromium --headless=new --no-sandbox --disable-gpu --no-first-run --remote-debugging-port=0 \
  --user-data-dir="$WORK/chromium" about:blank >"$WORK/chromium.log" 2>&1 &
PIDS+=($!)
coproc CDP { exec "$CDPDRIVER" "$WORK/chromium"; }
PIDS+=($CDP_PID)
read -r -t $((60 * PATIENCE)) hello <&"${CDP[0]}" || fail "the browser driver did not start"
[ "$hello" = ready ] || fail "the browser driver: $hello"
cdp() { echo "$*" >&"${CDP[1]}"; local line; read -r -t $((90 * PATIENCE)) line <&"${CDP[0]}" || line="(no answer)"; echo "$line"; }
expect() { local got; got=$(cdp "$@"); [ "$got" = ok ] || fail "browser: $* → $got"; }
expect size 412 860
expect open "http://127.0.0.1:$port/"
expect wait 10 "document.body.dataset.connected === '1'"
expect wait 5 "document.getElementById('money').textContent === '$shown'"
expect shot "$WORK/page.png"
page=$(ocr "$WORK/page.png" 412x370+0+28)
[ "$page" = "$amount \$" ] || fail "the page reads '$page'"
pass "the live page shows $page"

# The command line and the bus.
status=$(tarvo --status) || fail "--status failed"
[[ "$status" == "waiting"$'\t'"$shown"$'\t'* ]] || fail "--status: $(echo "$status" | cat -A)"
currency=$(gdbus call --session --dest org.tarvo.Tarvo --object-path /Meter \
  --method org.freedesktop.DBus.Properties.Get org.tarvo.Meter Currency)
[ "$currency" = "(<'USD'>,)" ] || fail "the bus's Currency: $currency"
pass "tarvo --status: $(echo "$status" | tr '\t' ' '); the bus's Currency: USD"

# Verlauf: this month holds both runs, each currency summed apart.
keys "$wid" ctrl+h
hid=$(wait_window '^History') || fail "Ctrl+H opened no history window"
eur_sum=$(printf '%.2f' "${euros/,/.}" | tr . ,)
two_sums() {
  window_text "$hid" >"$WORK/history.txt" || return 1
  grep -q "2 entries" "$WORK/history.txt" && grep -q "amount $eur_sum € / $amount \\$" "$WORK/history.txt"
}
wait_for 10 two_sums || fail "Verlauf reads: $(cat "$WORK/history.txt")"
pass "History, in English: two rows, $eur_sum € and $amount \$ as two sums"
keys "$wid" ctrl+q
wait_exit "$TARVO_PID" 10; [ "$EXIT_CODE" = 0 ] || fail "Ctrl+Q gave $EXIT_CODE"

# The export: the currency last, each row its own.
(cd "$dir" && env -u DISPLAY ./tarvo --export-csv "$WORK/verlauf.csv") 2>"$WORK/export.err" ||
  fail "the export failed: $(cat "$WORK/export.err")"
header=$(head -n1 "$WORK/verlauf.csv" | tr -d '\r')
[[ "$header" == *";Total hourly rate;Currency" ]] || fail "the CSV's header, in English: $header"
rows=$(tail -n +2 "$WORK/verlauf.csv" | tr -d '\r' | awk -F';' '{print $10 " " $NF}' | paste -sd, -)
[[ "$rows" =~ ^[0-9]+,[0-9]+\ EUR,$amount\ USD$ ]] || fail "the CSV's amounts and currencies: $rows"
pass "tarvo --export-csv: $rows"
echo "1 passed, 0 failed"
