#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The program as a Linux desktop installs it: cmake --install puts every file in its place, the
# launcher and the AppStream data pass their validators, the .deb holds the same files with the
# right dependencies, and the program unpacked from it starts.
#   e2e_install.sh PROGRAM BUILD-FOLDER
source "$(dirname "$0")/lib.sh"
build=$2
prefix=$WORK/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null || fail "cmake --install failed"
expected=(bin/tarvo share/applications/org.tarvo.Tarvo.desktop share/metainfo/org.tarvo.Tarvo.metainfo.xml
  share/doc/tarvo/index.html share/man/man1/tarvo.1 share/icons/hicolor/scalable/apps/tarvo.svg)
for size in $(cat "$(dirname "$0")/../../resources/icons/sizes"); do expected+=("share/icons/hicolor/${size}x$size/apps/tarvo.png"); done
for f in "${expected[@]}"; do [ -f "$prefix/$f" ] || fail "not installed: $f"; done
[ -x "$prefix/bin/tarvo" ] || fail "the program is not executable"
for size in 16 48 256; do
  [ "$(identify -format '%wx%h' "$prefix/share/icons/hicolor/${size}x$size/apps/tarvo.png")" = "${size}x$size" ] ||
    fail "the ${size}px icon has another size"
done
pass "cmake --install: program, launcher, AppStream data, manual, man page and icons in place"

desktop-file-validate "$prefix/share/applications/org.tarvo.Tarvo.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$prefix/share/metainfo/org.tarvo.Tarvo.metainfo.xml" >"$WORK/as.log" 2>&1 ||
  fail "appstreamcli validate: $(cat "$WORK/as.log")"
man -l "$prefix/share/man/man1/tarvo.1" 2>/dev/null | grep -q "tarvo" || fail "the man page does not render"
pass "the launcher and the AppStream data are valid, the man page renders"

(cd "$build" && cpack -B "$WORK/package" >"$WORK/cpack.log" 2>&1) || fail "cpack: $(tail -n 5 "$WORK/cpack.log")"
deb=$(ls "$WORK"/package/*.deb)
dpkg-deb -c "$deb" | awk '{print $NF}' | sed 's|^\./||' >"$WORK/contents"
echo "package contents:"; sed 's/^/  /' "$WORK/contents"
for f in "${expected[@]}"; do grep -qx "usr/$f" "$WORK/contents" || fail "not in the package: usr/$f"; done
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libqt6widgets6 libqt6gui6 libqt6core6 libasound2 libx11-6; do
  grep -q "$lib" <<<"$depends" || fail "the package does not depend on $lib: $depends"
done
pass "the .deb holds every file and depends on $(tr -d ' ' <<<"$depends" | tr ',' ' ' | wc -w) libraries"

root=$WORK/root
dpkg-deb -x "$deb" "$root"
[ "$("$root/usr/bin/tarvo" --version)" = "Tarvo 2.51" ] || fail "the unpacked program's --version"
start_display
(cd "$root/usr/bin" && exec ./tarvo >"$WORK/out.log" 2>&1) &
TARVO_PID=$!
PIDS+=($TARVO_PID)
wid=$(wait_window '^Tarvo$') || fail "the unpacked program shows no window"
wait_for 5 money_reads "$wid" "25,00 €" || fail "the unpacked program's readout"
keys "$wid" ctrl+q
wait_exit "$TARVO_PID" 10; [ "$EXIT_CODE" = "0" ] || fail "the unpacked program ended with $EXIT_CODE"
pass "the program unpacked from the .deb starts, shows 25,00 € and ends with Ctrl+Q"
echo "1 passed, 0 failed"
