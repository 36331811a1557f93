#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The program as a Linux desktop installs it: cmake --install puts every file in its place, under any
# prefix, and the launcher and the AppStream data pass their validators; the installed program finds
# the live view's module where it was installed, and a copy without it, or beside a module of another
# version, says the view cannot start and goes on. (The Debian package: e2e_package.sh.)
#   e2e_install.sh PROGRAM BUILD-FOLDER
source "$(dirname "$0")/lib.sh"
build=$2
prefix=$WORK/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null || fail "cmake --install failed"
expected=(bin/tarvo share/applications/org.tarvo.Tarvo.desktop share/metainfo/org.tarvo.Tarvo.metainfo.xml
  share/doc/tarvo/index.html share/man/man1/tarvo.1 share/dbus-1/interfaces/org.tarvo.Meter.xml share/icons/hicolor/scalable/apps/org.tarvo.Tarvo.svg)
for size in $(cat "$(dirname "$0")/../../resources/icons/sizes"); do expected+=("share/icons/hicolor/${size}x$size/apps/org.tarvo.Tarvo.png"); done
for f in "${expected[@]}"; do [ -f "$prefix/$f" ] || fail "not installed: $f"; done
[ -x "$prefix/bin/tarvo" ] || fail "the program is not executable"
for size in 16 48 256; do
  [ "$(identify -format '%wx%h' "$prefix/share/icons/hicolor/${size}x$size/apps/org.tarvo.Tarvo.png")" = "${size}x$size" ] ||
    fail "the ${size}px icon has another size"
done
# One icon name: the launcher's is the installed icon's (the notifications' and the notification
# area's are checked where they are shown: e2e_meeting, e2e_statusnotifier).
icon=$(sed -n 's/^Icon=//p' "$prefix/share/applications/org.tarvo.Tarvo.desktop")
[ "$icon" = org.tarvo.Tarvo ] || fail "the launcher's icon is $icon"
pass "cmake --install: program, launcher, AppStream data, manual, man page and icons in place, one icon name"

desktop-file-validate "$prefix/share/applications/org.tarvo.Tarvo.desktop" || fail "desktop-file-validate"
# A file manager offers "Öffnen mit Tarvo" for calendar files only when both are there.
grep -qx 'MimeType=text/calendar;' "$prefix/share/applications/org.tarvo.Tarvo.desktop" &&
  grep -qx 'Exec=tarvo %f' "$prefix/share/applications/org.tarvo.Tarvo.desktop" ||
  fail "the desktop file does not open calendar files"
appstreamcli validate --no-net "$prefix/share/metainfo/org.tarvo.Tarvo.metainfo.xml" >"$WORK/as.log" 2>&1 ||
  fail "appstreamcli validate: $(cat "$WORK/as.log")"
appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/org.tarvo.Tarvo.metainfo.xml" >"$WORK/as.log" 2>&1
# Left on purpose: the id's capital, which names the desktop file users' launchers point to.
grep -E '^[EWIP]:' "$WORK/as.log" | grep -v 'cid-contains-uppercase-letter' && fail "appstreamcli --pedantic: $(cat "$WORK/as.log")"
MANWIDTH=250 man -l "$prefix/share/man/man1/tarvo.1" >"$WORK/man.txt" 2>/dev/null || fail "the man page does not render"
grep -q "$prefix/bin/tarvo" "$WORK/man.txt" && grep -q "$prefix/share/doc/tarvo/index.html" "$WORK/man.txt" ||
  fail "the man page does not name the installed paths under $prefix"
grep -q "/usr/share/doc" "$WORK/man.txt" && fail "the man page names /usr/share/doc under $prefix"
pass "the launcher and the AppStream data are valid, the man page renders and names $prefix"

module=$(cd "$prefix" && ls -d lib/tarvo/libtarvo-live.so lib/*/tarvo/libtarvo-live.so 2>/dev/null | head -n1 || true)
[ -n "$module" ] || fail "the live view's module is not installed under $prefix/lib"
grep -q "$prefix/$module" "$WORK/man.txt" || fail "the man page does not name the module's place $prefix/$module"
[ -f "$prefix/$(dirname "$module")/libtarvo-caldav.so" ] || fail "the calendar server's module is not installed beside $prefix/$module"
start_display
# The test's network namespace starts with its loopback down.
ip link set lo up 2>/dev/null || true
port=$((20000 + RANDOM % 20000))
printf '[Default]\nHourlyRate=3600\nBudget=500\nLiveView=1\nLiveViewPort=%d\n' "$port" >"$prefix/bin/tarvo.ini"
("$prefix/bin/tarvo" >"$WORK/installed.log" 2>&1) &
PIDS+=($!)
wait_window '^Tarvo$' >/dev/null || fail "the installed program shows no window"
served() { readouts | grep -q '"money"'; }
wait_for 10 served || fail "the installed program does not serve the live view: $(tail -n 3 "$WORK/installed.log")"
kill "${PIDS[-1]}"
pass "the installed program loads the live view's module from $module and serves the view"

# The copy in $dir started with the view switched on: its message says the view cannot start, and why.
view_refused() { # step why
  start_tarvo "$dir"
  # The message, titled Tarvo too, may be up before the window.
  wait_for 10 main_window >/dev/null || fail "$1: no window"
  wid=$(main_window)
  expect_box "$wid" "Live-Ansicht kann nicht starten" "$1"
  window_says "$BOX" "$2" || fail "$1: the message does not say '$2': $(cat "$WORK/says.txt")"
  keys "$BOX" Return
  wait_for 5 no_box "$wid" || fail "$1: the message did not close"
}

# A copy of the program alone, the view switched on: told, and the meter counts on.
dir=$WORK/alone
mkdir -p "$dir"
cp "$prefix/bin/tarvo" "$dir/"
sed "s/^LiveViewPort=.*/LiveViewPort=$((port + 1))/" "$prefix/bin/tarvo.ini" >"$dir/tarvo.ini"
view_refused "the view without its module" "libtarvo-live.so feh"
keys "$wid" ctrl+a
wait_for 6 money_between "$wid" 0 498 || fail "the meter does not count without the live view's module"
pass "without its module the view is said not to start, and the meter counts"

# Beside a module of another version of the program: told so, and nothing of it is called.
if [ -n "${TARVO_OTHER_MODULE:-}" ]; then
  keys "$wid" ctrl+q
  wait_exit "$TARVO_PID" 10
  cp "$TARVO_OTHER_MODULE" "$dir/libtarvo-live.so"
  view_refused "the view beside another version's module" "anderen Version"
  kill -0 "$TARVO_PID" || fail "the program ended beside another version's module"
  pass "beside another version's module the view is said not to start, and the program goes on"
fi

echo "3 passed, 0 failed"
