#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The core stays apart from the window: no file of meter/, settings/, calendar/, history/ or platform/ includes
# anything of ui/, app/, bus/, the status bar or the pictures, nor a Qt Gui or Widgets header; the
# views away from the window (live/, bus/) include nothing of the window either; the window's files
# (ui/, statusbar/) include no D-Bus header, which are the bus's; each logic test built on the core
# alone loads neither library; and the program loads no network library at its start (the live
# view's module does, when the view is first wanted, and the calendar server's, when a calendar is).
#   check_layers.sh SOURCE-DIR PROGRAM CORE-TEST-PROGRAM...
set -euo pipefail
src=$1 program=$2
shift 2
status=0
window='(ui/|app/|statusbar/|resources/Pictures|Q(Widget|Application|GuiApplication|Painter|Font|Color|Icon|Image|Pixmap|Window|Screen|Label|CheckBox|MessageBox|Menu|Action|LineEdit)\b|QtGui|QtWidgets)'
bad=$(grep -nE '^\s*#\s*include\s*[<"](bus/|'"${window#(}" \
  "$src"/meter/*.h "$src"/meter/*.cpp "$src"/settings/*.h "$src"/settings/*.cpp "$src"/calendar/*.h "$src"/calendar/*.cpp "$src"/history/*.h \
  "$src"/history/*.cpp "$src"/platform/*.h "$src"/platform/*.cpp || true)
if [ -n "$bad" ]; then
  echo "FAIL: the core includes window code:"; echo "$bad"; status=1
fi
bad=$(grep -nE '^\s*#\s*include\s*[<"]'"$window" "$src"/live/*.h "$src"/live/*.cpp "$src"/bus/*.h "$src"/bus/*.cpp \
  "$src"/caldav/*.h "$src"/caldav/*.cpp || true)
if [ -n "$bad" ]; then
  echo "FAIL: a view away from the window includes window code:"; echo "$bad"; status=1
fi
bad=$(grep -nE '^\s*#\s*include\s*[<"](QDBus|QtDBus|bus/MeterObject)' "$src"/ui/*.h "$src"/ui/*.cpp "$src"/statusbar/*.h \
  "$src"/statusbar/*.cpp || true)
if [ -n "$bad" ]; then
  echo "FAIL: the window includes the bus's own headers:"; echo "$bad"; status=1
fi
# The calendar server's face and its arming are the core's: the network is the module's alone.
bad=$(grep -nE '^\s*#\s*include\s*[<"](QNetwork|QtNetwork|QTcp|QSsl|QHostAddress|caldav/CalDavWorker)' \
  "$src"/caldav/CalendarServer*.h "$src"/caldav/CalendarServer.cpp "$src"/caldav/MeetingArming.* || true)
if [ -n "$bad" ]; then
  echo "FAIL: the calendar server's face includes the network:"; echo "$bad"; status=1
fi
for core_test in "$@"; do
  libs=$(ldd "$core_test" | grep -E 'libQt6(Gui|Widgets)' || true)
  if [ -n "$libs" ]; then
    echo "FAIL: $(basename "$core_test") loads:"; echo "$libs"; status=1
  fi
done
libs=$(ldd "$program" | grep -E 'libQt6(Network|HttpServer|WebSockets)|libtarvo-(live|caldav)' || true)
if [ -n "$libs" ]; then
  echo "FAIL: the program loads at its start:"; echo "$libs"; status=1
fi
[ $status -eq 0 ] && echo "PASS: the core, live/, bus/ and caldav/ stand apart from the window, the window from D-Bus; the core links no Qt Gui; the program no network"
exit $status
