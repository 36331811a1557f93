#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows installer under Wine: a silent install (/S) for the user, the installed program
# starts from its start-menu folder's program with its settings in %APPDATA%\Tarvo and counts,
# and the silent uninstall leaves nothing of it but %APPDATA%\Tarvo.
# Arguments: Tarvo-<version>-setup.exe and the Windows toolchain's prefix.
source "$(dirname "$0")/lib.sh"
prefix=$2
build=$WORK
source "$(dirname "$0")/../../scripts/windows-env.sh"
start_display
trap 'WINEPREFIX=$WINEPREFIX /usr/lib/wine/wineserver -k 2>/dev/null; cleanup' EXIT
mkdir -p "$WORK/locale" && localedef -i de_DE -f UTF-8 "$WORK/locale/de_DE.UTF-8" 2>/dev/null || fail "no German locale could be made"
german=(env LOCPATH="$WORK/locale" LC_ALL=de_DE.UTF-8)
"${german[@]}" timeout 120 /usr/lib/wine/wine64 wineboot -i >/dev/null 2>&1 || fail "Wine's prefix was not set up"
# The program finds its DLLs beside itself, as on a machine without the toolchain.
unset WINEPATH QT_PLUGIN_PATH
user_folder=$(find "$WINEPREFIX/drive_c/users" -mindepth 1 -maxdepth 1 -type d ! -name Public | head -n1)
[ -n "$user_folder" ] || fail "Wine made no user folder"
installed=$user_folder/AppData/Local/Programs/Tarvo
appdata=$user_folder/AppData/Roaming/Tarvo
menu="$user_folder/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Tarvo"
before=$(cd "$user_folder" && find . | sort)

timeout 120 /usr/lib/wine/wine64 "$PROGRAM" /S >/dev/null 2>&1 || fail "the silent install failed"
timeout 60 /usr/lib/wine/wineserver -w
[ -f "$installed/tarvo.exe" ] || fail "no tarvo.exe in $installed"
[ -f "$installed/platforms/qwindows.dll" ] && [ -f "$installed/doc/index.html" ] || fail "the plugins or the manual are missing"
[ -f "$menu/Tarvo.lnk" ] || fail "no start-menu entry"
/usr/lib/wine/wine64 reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tarvo' >/dev/null 2>&1 ||
  fail "the uninstaller is not registered"
pass "the silent install puts the program, its DLLs and plugins, the manual and a start-menu entry in the user's folders"

# The installed program keeps its settings in %APPDATA%\Tarvo, not in its own folder.
mkdir -p "$appdata"
printf '[Default]\r\nHourlyRate=3600\r\nBudget=3\r\n' >"$appdata/tarvo.ini"
(cd "$WORK" && exec "${german[@]}" timeout -k 5 300 /usr/lib/wine/wine64 "$installed/tarvo.exe" >"$WORK/out.log" 2>&1) &
pid=$!
PIDS+=($pid)
wid=$(wait_window '^Tarvo$' 30) || fail "the installed program showed no window"
wait_for 10 money_reads "$wid" "3,00 €" || fail "the installed program did not read its settings from %APPDATA%\\Tarvo"
keys "$wid" ctrl+a
wait_for 6 money_between "$wid" 0 2 || fail "the installed program does not count"
keys "$wid" ctrl+w
wait_for 5 grep -qs '^Remain=[0-2]' "$appdata/tarvo.ini" || fail "the run was not saved in %APPDATA%\\Tarvo"
keys "$wid" ctrl+q
wait_exit "$pid" 20
[ "$EXIT_CODE" = 0 ] || fail "the installed program did not end (exit $EXIT_CODE)"
[ ! -e "$installed/tarvo.ini" ] || fail "the installed program wrote its settings into its own folder"
pass "the installed program starts, counts and keeps its run in %APPDATA%\\Tarvo"

timeout 120 /usr/lib/wine/wine64 "$installed/uninstall.exe" /S >/dev/null 2>&1 || fail "the silent uninstall failed"
# The uninstaller runs again from a copy of itself, and that one ends with Wine's last process.
timeout 60 /usr/lib/wine/wineserver -w
[ ! -e "$installed" ] || fail "the program's folder is still there: $(ls "$installed")"
[ ! -e "$menu" ] || fail "the start-menu entry is still there"
! /usr/lib/wine/wine64 reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tarvo' >/dev/null 2>&1 ||
  fail "the uninstaller's entry is still registered"
grep -qs '^Remain=' "$appdata/tarvo.ini" || fail "the uninstall took the user's settings"
# The temporary folders hold the uninstaller's copy of itself, which Windows removes at its next
# start.
left=$(comm -13 <(echo "$before") <(cd "$user_folder" && find . | sort) | grep -v '^./AppData/Roaming/Tarvo' |
  grep -v -e '^./AppData/Local/Temp' -e '^./Temp' || true)
[ -z "$left" ] || fail "the uninstall left: $left"
pass "the silent uninstall leaves nothing but %APPDATA%\\Tarvo"
