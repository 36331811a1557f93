#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# F1 opens the manual in the user's browser through xdg-open, and says so when no browser takes
# it: xdg-open tells that only by its exit status, after the program has gone on.
source "$(dirname "$0")/lib.sh"
start_display
empty=$WORK/no-desktop
mkdir -p "$empty"
start_with_browser() { # folder browser
  install_copy "$1"
  # No desktop's nor user's choice of a browser: only $BROWSER.
  (cd "$1" && exec env -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION BROWSER="$2" XDG_DATA_HOME="$empty" \
    XDG_DATA_DIRS="$empty" XDG_CONFIG_HOME="$empty" XDG_CONFIG_DIRS="$empty" ./tarvo >"$1/out.log" 2>&1) &
  TARVO_PID=$!
  PIDS+=($TARVO_PID)
}

# No browser at all: a message names the page.
start_with_browser "$WORK/none" /nonexistent/browser
wid=$(wait_window '^Tarvo$') || fail "no window"
keys "$wid" F1
expect_box "$wid" "Webbrowser" "F1 without a browser"
pass "F1 without a browser: $(cat "$WORK/says.txt")"
keys "$BOX" Return
wait_for 5 no_box "$wid" || fail "the message stayed"
keys "$wid" ctrl+q
wait_exit "$TARVO_PID" 10
[ "$EXIT_CODE" = 0 ] || fail "Ctrl+Q did not end the program (exit $EXIT_CODE)"

# A browser that writes down what it was given: the manual, and no message.
cat >"$WORK/browser" <<SCRIPT
#!/bin/sh
printf '%s\n' "\$1" >"$WORK/opened"
SCRIPT
chmod +x "$WORK/browser"
start_with_browser "$WORK/some" "$WORK/browser"
wid=$(wait_window '^Tarvo$') || fail "no window"
keys "$wid" F1
wait_for 5 test -s "$WORK/opened" || fail "F1 opened nothing"
grep -q '^file://.*index\.html$' "$WORK/opened" || fail "F1 opened $(cat "$WORK/opened"), not the manual"
# Once xdg-open has ended, a message would be up as soon as its end was seen.
xdg_open_ended() { ! pgrep -P "$TARVO_PID" >/dev/null; }
wait_for 5 xdg_open_ended || fail "xdg-open did not end: $(pgrep -a -P "$TARVO_PID")"
no_box "$wid" || fail "a message although the browser took the page"
pass "F1 with a browser: $(cat "$WORK/opened")"
keys "$wid" ctrl+q
wait_exit "$TARVO_PID" 10
[ "$EXIT_CODE" = 0 ] || fail "Ctrl+Q did not end the program (exit $EXIT_CODE)"
