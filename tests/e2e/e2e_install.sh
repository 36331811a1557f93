#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The program as a Linux desktop installs it: cmake --install puts every file in its place, under any
# prefix, and the launcher and the AppStream data pass their validators. (The Debian package:
# e2e_package.sh.)
#   e2e_install.sh PROGRAM BUILD-FOLDER
source "$(dirname "$0")/lib.sh"
build=$2
prefix=$WORK/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null || fail "cmake --install failed"
expected=(bin/tarvo share/applications/org.tarvo.Tarvo.desktop share/metainfo/org.tarvo.Tarvo.metainfo.xml
  share/doc/tarvo/index.html share/man/man1/tarvo.1 share/icons/hicolor/scalable/apps/org.tarvo.Tarvo.svg)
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

echo "1 passed, 0 failed"
