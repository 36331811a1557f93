#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Tarvo as a native Wayland client: on weston (its kiosk shell, output drawn into a window of a
# virtual X display, from where its keyboard comes; the program itself sees no X display), the
# running readouts read off the compositor's output, the menu opened with the keyboard, and Ctrl+Q
# ending it with the run saved.
source "$(dirname "$0")/lib.sh"
command -v weston >/dev/null && [ -e /usr/lib/x86_64-linux-gnu/qt6/plugins/platforms/libqwayland-generic.so ] || {
  echo "skipped: weston or Qt's Wayland platform is not installed"
  exit 77
}
start_display bare
socket=tarvo-$$
weston --backend=x11-backend.so --shell=kiosk-shell.so --socket="$socket" --width=640 --height=600 \
  --no-config --idle-time=0 >"$WORK/weston.log" 2>&1 &
PIDS+=($!)
wait_for 10 test -S "$XDG_RUNTIME_DIR/$socket" || fail "weston did not start: $(tail -n 5 "$WORK/weston.log")"
# Its window carries the title in a form xdotool does not search: found in the window tree.
weston_window() { LC_ALL=C xwininfo -root -tree | awk '/"Weston Compositor/ {print $1; found=1; exit} END {exit !found}'; }
wait_for 10 weston_window >/dev/null || fail "weston shows no output"
output=$(weston_window)

dir=$WORK/tarvo
install_copy "$dir" '[Default]\nHourlyRate=3600\nBudget=500\nCountDown=1\nTimeReset=1\n'
# Under the sanitizers, Mesa's software driver stays loaded to the end: EGL unloads it before the
# leak check, which then finds what it kept with no library to name, so no suppression can match.
preload=
swrast=/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so
if [ -n "${ASAN_OPTIONS:-}" ] && [ -e "$swrast" ]; then preload=$swrast; fi
(cd "$dir" && exec env -u DISPLAY ${preload:+LD_PRELOAD="$preload"} WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland \
  ./tarvo >"$dir/out.log" 2>&1) &
TARVO_PID=$!
PIDS+=($TARVO_PID)

# The readout as the compositor shows it; the window fills the output.
shown() { import -window "$output" "$WORK/output.png" 2>/dev/null; }
money() { shown && ocr "$WORK/output.png" 620x250+0+35 | tee "$WORK/last-reading"; }
money_is() { [ "$(money)" = "$1" ]; }
money_below() { local m; m=$(money | sed -n 's/^\([0-9]*\),[0-9][0-9] €$/\1/p'); [ -n "$m" ] && [ "$m" -lt "$1" ]; }
wait_for 10 money_is "500,00 €" || fail "the readout at start on Wayland"
pass "on Wayland the window shows 500,00 € (read off the compositor's output)"

# Keys reach the compositor's focused client, which the pointer's output is.
eval "$(xdotool getwindowgeometry --shell "$output")"
xdotool mousemove --sync $((X + 300)) $((Y + 450))
type_keys() { xdotool key --clearmodifiers "$@"; }
type_keys ctrl+a
wait_for 6 money_below 499 || fail "Ctrl+A did not start the meter on Wayland"
pass "Ctrl+A starts the meter: $(cat "$WORK/last-reading")"

menu_text() { shown && convert "$WORK/output.png" -colorspace Gray -resize 200% "$WORK/menu.png" && tesseract "$WORK/menu.png" - 2>/dev/null; }
menu_open() { menu_text | grep -q "Beenden"; }
# The keys are held until the menu shows: a popup is granted for the serial of the latest input,
# and a release handled first (a loaded machine) would be that latest one. A person presses again.
open_menu() {
  local n
  for n in 1 2 3; do
    xdotool keydown shift F10
    wait_for 2 menu_open && { xdotool keyup F10 shift; return 0; }
    xdotool keyup F10 shift
  done
  return 1
}
open_menu || fail "Shift+F10 opened no menu: $(menu_text | tr '\n' ' ')"
type_keys Escape
menu_closed() { ! menu_open; }
wait_for 5 menu_closed || fail "Escape did not close the menu"
pass "Shift+F10 opens the menu, Escape closes it"

type_keys ctrl+q
wait_exit "$TARVO_PID" 10
[ "$EXIT_CODE" = "0" ] || fail "Ctrl+Q ended the program with $EXIT_CODE: $(cat "$dir/out.log")"
remain=$(ini_value "$dir" Remain)
[ -n "$remain" ] && [ "${remain%%[,.]*}" -lt 499 ] || fail "the run was not saved: Remain=$remain"
[ ! -s "$dir/out.log" ] || fail "the program complained on Wayland: $(cat "$dir/out.log")"
pass "Ctrl+Q ends the program with 0, the run saved (Remain=$remain), nothing complained of"
echo "1 passed, 0 failed"
