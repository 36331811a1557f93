#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package as a packager and a user meet it: built the Debian way, lintian --pedantic
# without an error or a warning, every file in place, the program unpacked from it started, and an
# installed copy, run by root and by an ordinary user, keeping its settings in the user's folder.
#   e2e_package.sh PROGRAM PACKAGE-FOLDER   (the .deb is built there when it is not yet)
source "$(dirname "$0")/lib.sh"
out=$2
here=$(cd "$(dirname "$0")/../.." && pwd)
deb=$(ls "$out"/tarvo_*_*.deb 2>/dev/null | head -n1 || true)
# Built again when a source is newer than the package.
if [ -z "$deb" ] || [ -n "$(find "$here" -path "$here/build*" -prune -o -path "$here/.git" -prune -o -type f -newer "$deb" -print -quit)" ]; then
  deb=$(bash "$here/scripts/package.sh" "$out") || fail "the package does not build"
fi

lintian --pedantic -I --tag-display-limit 0 "$deb" >"$WORK/lintian.log" 2>&1 || fail "lintian: $(cat "$WORK/lintian.log")"
grep -E '^[EW]: ' "$WORK/lintian.log" && fail "lintian reports errors or warnings"
echo "lintian's information tags:"; { grep -E '^[IPX]: ' "$WORK/lintian.log" || echo none; } | sed 's/^/  /'
pass "lintian --pedantic: no error, no warning"

dpkg-deb -c "$deb" | awk '{print $NF}' | sed 's|^\./||' >"$WORK/contents"
expected=(usr/bin/tarvo usr/share/applications/org.tarvo.Tarvo.desktop usr/share/metainfo/org.tarvo.Tarvo.metainfo.xml
  usr/share/doc/tarvo/index.html usr/share/doc/tarvo/copyright usr/share/doc/tarvo/changelog.gz
  usr/share/man/man1/tarvo.1.gz usr/share/icons/hicolor/scalable/apps/org.tarvo.Tarvo.svg usr/share/doc-base/tarvo.tarvo usr/share/dbus-1/interfaces/org.tarvo.Meter.xml
  usr/lib/x86_64-linux-gnu/tarvo/libtarvo-live.so usr/lib/x86_64-linux-gnu/tarvo/libtarvo-caldav.so)
for f in "${expected[@]}"; do grep -qx "$f" "$WORK/contents" || fail "not in the package: $f"; done
base=${deb%_*.deb}
[ -s "${base}_$(dpkg --print-architecture).changes" ] && [ -s "${base}_$(dpkg --print-architecture).buildinfo" ] ||
  fail "the .changes and .buildinfo are not beside the package: $(ls "$out")"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libqt6widgets6 libqt6gui6 libqt6core6 libqt6sql6-sqlite libasound2 libx11-6 libqt6httpserver6; do
  grep -q "$lib" <<<"$depends" || fail "the package does not depend on $lib: $depends"
done
root=$WORK/root
dpkg-deb -x "$deb" "$root"
hardening=$(readelf -d "$root/usr/bin/tarvo")
grep -q 'BIND_NOW' <<<"$hardening" && grep -q 'PIE' <<<"$hardening" || fail "the program is not linked with bindnow and as PIE"
grep -q "__[a-z_]*_chk" <<<"$(readelf --dyn-syms -W "$root/usr/bin/tarvo")" || fail "the program has no fortified functions"
MANWIDTH=250 man -l "$root/usr/share/man/man1/tarvo.1.gz" >"$WORK/man.txt" 2>/dev/null || fail "the man page does not render"
grep -q "/usr/bin/tarvo" "$WORK/man.txt" && grep -q "/usr/share/doc/tarvo/index.html" "$WORK/man.txt" ||
  fail "the man page does not name the installed paths"
pass "the package holds every file, the hardened program and the compressed man page, and depends on its libraries"

[ "$("$root/usr/bin/tarvo" --version)" = "Tarvo 2.51" ] || fail "the unpacked program's --version"
start_display
(cd "$root/usr/bin" && exec ./tarvo >"$WORK/out.log" 2>&1) &
TARVO_PID=$!
PIDS+=($TARVO_PID)
wid=$(wait_window '^Tarvo$') || fail "the unpacked program shows no window"
wait_for 5 money_reads "$wid" "25,00 €" || fail "the unpacked program's readout"
keys "$wid" ctrl+q
wait_exit "$TARVO_PID" 10; [ "$EXIT_CODE" = "0" ] || fail "the unpacked program ended with $EXIT_CODE"
[ -f "$root/usr/bin/tarvo.ini" ] || fail "the unpacked copy, a folder of the user's own, keeps no settings beside itself"
pass "the unpacked program starts, shows 25,00 €, ends with Ctrl+Q and keeps its settings beside itself"

# The live view's module found where the package puts it.
ip link set lo up 2>/dev/null || true
port=$((20000 + RANDOM % 20000))
printf '[Default]\nLiveView=1\nLiveViewPort=%d\n' "$port" >"$root/usr/bin/tarvo.ini"
(cd "$root/usr/bin" && exec ./tarvo >"$WORK/out.log" 2>&1) &
TARVO_PID=$!
PIDS+=($TARVO_PID)
wid=$(wait_window '^Tarvo$') || fail "the unpacked program shows no window with the live view on"
served() { readouts | grep -q '"money"'; }
wait_for 10 served || fail "the unpacked program does not serve the live view: $(tail -n 3 "$WORK/out.log")"
keys "$wid" ctrl+q
wait_exit "$TARVO_PID" 10; [ "$EXIT_CODE" = "0" ] || fail "the unpacked program with the live view ended with $EXIT_CODE"
rm "$root/usr/bin/tarvo.ini"
pass "the unpacked program loads the live view's module from the package's folder and serves the view"

# Installed: the program in /usr/local/bin, in a mount namespace of its own so the machine's folder
# stays untouched.
if [ "$(id -u)" != 0 ] || ! unshare -m true 2>/dev/null; then
  echo "skipped: the installed copy's settings need root and a mount namespace"
  echo "1 passed, 0 failed"
  exit 0
fi
chmod 755 "$WORK"
installed() { # user-command... ; runs the installed program in the namespace, lists its folder after
  WORK=$WORK unshare -m bash -c '
    mount -t tmpfs -o mode=755 tarvo /usr/local/bin && cp "$0" /usr/local/bin/tarvo || exit 90
    [ -z "$SEED" ] || { printf "%b" "$SEED" >/usr/local/bin/tarvo.ini; chmod 644 /usr/local/bin/tarvo.ini; }
    "$@" /usr/local/bin/tarvo >"$WORK/out.log" 2>&1
    code=$?
    ls -A /usr/local/bin >"$WORK/after"
    cat /usr/local/bin/tarvo.ini >"$WORK/beside" 2>/dev/null
    exit $code' "$root/usr/bin/tarvo" "$@" &
  TARVO_PID=$!
  PIDS+=($TARVO_PID)
}
run_and_quit() { # who readout
  wid=$(wait_window '^Tarvo$') || fail "$1: no window"
  wait_for 5 money_reads "$wid" "$2" || fail "$1: the readout"
  keys "$wid" ctrl+q
  wait_exit "$TARVO_PID" 10; [ "$EXIT_CODE" = "0" ] || fail "$1: ended with $EXIT_CODE"
}

export XDG_CONFIG_HOME=$WORK/root-config
SEED='' installed
run_and_quit "root" "25,00 €"
[ "$(cat "$WORK/after")" = tarvo ] || fail "run by root, the installed program wrote beside itself: $(cat "$WORK/after")"
[ -f "$XDG_CONFIG_HOME/tarvo/tarvo.ini" ] || fail "run by root, no settings in root's configuration folder"
pass "installed, run by root: the settings in root's configuration folder, nothing beside the program"

# An ordinary user, with a settings file someone left beside the program: theirs starts as its copy.
home=$WORK/home
install -d -o 65534 -g 65534 "$home" "$WORK/nobody-runtime"
chmod 700 "$WORK/nobody-runtime"
unset XDG_CONFIG_HOME
SEED='[Default]\nHourlyRate=3600\nBudget=70\nCountDown=1\nTimeReset=1\n' HOME=$home XDG_RUNTIME_DIR=$WORK/nobody-runtime \
  installed setpriv --reuid=65534 --regid=65534 --clear-groups --
run_and_quit "an ordinary user" "70,00 €"
[ "$(cat "$WORK/after")" = "$(printf 'tarvo\ntarvo.ini')" ] || fail "the user's program wrote beside itself: $(cat "$WORK/after")"
[ "$(cat "$WORK/beside")" = "$(printf '[Default]\nHourlyRate=3600\nBudget=70\nCountDown=1\nTimeReset=1')" ] ||
  fail "the file beside the program changed: $(cat "$WORK/beside")"
grep -q '^Budget=70$' "$home/.config/tarvo/tarvo.ini" && grep -q '^Remain=' "$home/.config/tarvo/tarvo.ini" ||
  fail "the user's own settings: $(cat "$home/.config/tarvo/tarvo.ini" 2>&1)"
[ "$(stat -c %u "$home/.config/tarvo/tarvo.ini")" = 65534 ] || fail "the user's settings are not theirs"
pass "installed, run by an ordinary user: their own settings, begun as a copy of the file beside the program"
echo "1 passed, 0 failed"
