# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the end-to-end tests: a virtual display with a window manager and a notification area,
# a private copy of the program (its settings file lives beside it), and small helpers.
# -E: also inside the helpers below, whose failing commands ended a script without a word.
set -Eeuo pipefail
# A command that fails outside a test's own checks ends the script: say which, and where from.
trap 'echo "FAIL: ${BASH_SOURCE[0]##*/} line $LINENO: $BASH_COMMAND (from ${FUNCNAME[*]:-the script})" >&2' ERR

PROGRAM=$1
NOTIFYSERVER=${3:-}
SNIWATCHER=${4:-}
WORK=$(mktemp -d)
export XDG_RUNTIME_DIR=$WORK/runtime XDG_CONFIG_HOME=$WORK/config
mkdir -m 700 -p "$XDG_RUNTIME_DIR"
export LANG=de_DE.UTF-8 LC_ALL= QT_QPA_PLATFORM=xcb
# One thread for each reading of the screen: tesseract would take one per core, in each of the
# tests that run side by side.
export OMP_THREAD_LIMIT=1
unset WAYLAND_DISPLAY
# The program's German is Qt's own; the C library may have no German locale, which xwininfo
# complains of on every call.
xwininfo() { LC_ALL=C command xwininfo "$@"; }
export -f xwininfo
PIDS=()

# A process this script started and that still runs. A number of one that ended long ago may
# belong to another test's process by now (tests side by side go through the numbers in seconds):
# only our own children are signalled.
ours() { [ "$(sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | cut -d' ' -f2)" = "$$" ]; }
cleanup() {
  # Asked to end first, so Xvfb removes its display lock; whatever still runs after a second is killed.
  local pid live=()
  for pid in "${PIDS[@]}"; do ours "$pid" && live+=("$pid"); done
  for pid in "${live[@]}"; do kill "$pid" 2>/dev/null || true; done
  for _ in $(seq 10); do
    local alive=0
    for pid in "${live[@]}"; do ours "$pid" && alive=1; done
    [ $alive = 0 ] && break
    sleep 0.1
  done
  for pid in "${live[@]}"; do ours "$pid" && kill -9 "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  case "$WORK" in
    */tmp.*) if [ "${KEEP_WORK:-}" = "" ]; then rm -rf "$WORK"; else echo "work folder: $WORK"; fi ;;
  esac
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  if [ -s "$WORK/last-reading" ]; then echo "  (the last readout read off the screen: $(cat "$WORK/last-reading"))" >&2; fi
  local w
  for w in $(xdotool search --onlyvisible --name '^Tarvo$' 2>/dev/null || true); do
    echo "  (a window titled Tarvo: $(xwininfo -id "$w" 2>/dev/null | sed -n 's/^ *-geometry //p'))" >&2
  done
  # What the program said, sanitizer reports included: a failure on a CI machine is read from this.
  local log
  for log in "$WORK"/*/out.log; do
    [ -s "$log" ] && { echo "  (the last lines of ${log#"$WORK"/}:" >&2; tail -n 20 "$log" | sed 's/^/    /' >&2; echo "  )" >&2; }
  done
  # FAIL_KEEP=folder keeps the test's files, the window tree and a screenshot for a look afterwards.
  if [ -n "${FAIL_KEEP:-}" ]; then
    cp -r "$WORK" "$FAIL_KEEP" 2>/dev/null
    xwininfo -root -tree >"$FAIL_KEEP/tree" 2>&1
    import -window root "$FAIL_KEEP/root.png" 2>/dev/null
  fi
  exit 1
}
pass() { echo "ok: $*"; }

# A session bus of the test's own, so nothing of the desktop running the tests (or a bus started
# on demand) takes the program's notifications.
# The test's own session bus; BUS_PID is its daemon.
BUS_PID=
start_session_bus() {
  dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$WORK/bus" >/dev/null 2>&1 &
  BUS_PID=$!
  PIDS+=($BUS_PID)
  for _ in $(seq 200); do [ -s "$WORK/bus" ] && break; sleep 0.05; done
  [ -s "$WORK/bus" ] || fail "dbus-daemon did not start"
  export DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$WORK/bus")
}

# A notification service on the test's bus that writes each notification to a file as
# "summary|body|urgency".
start_notifications() { # file
  : >"$1"
  "$NOTIFYSERVER" "$1" >"$WORK/notifyserver.out" 2>&1 &
  PIDS+=($!)
  wait_for 5 grep -q ready "$WORK/notifyserver.out" || fail "the notification service did not start"
}

# The notification area of this test's display; TRAY_PID is its process. Tests run side by side:
# a test stops its own notification area by that number, never by the program's name.
TRAY_PID=
start_tray() {
  trayer --edge top --align right --widthtype pixel --width 120 --height 24 >/dev/null 2>&1 &
  TRAY_PID=$!
  PIDS+=($TRAY_PID)
}
stop_tray() {
  [ -n "$TRAY_PID" ] || return 0
  kill "$TRAY_PID" 2>/dev/null || true
  wait "$TRAY_PID" 2>/dev/null || true
  TRAY_PID=
}

start_display() { # [bare: no window manager, no notification area]
  start_session_bus
  # A display number of this test's own, held by a lock for as long as the test runs. Xvfb's own
  # choice (-displayfd alone) cannot be used: in a network namespace of its own every test's server
  # finds display 0 free, and servers of one number share the files under /tmp, the compiled
  # keymap among them, so that a test may type with another one's keys.
  local attempt=0 xvfb number
  mkdir -p /tmp/tarvo-test-displays 2>/dev/null && chmod 1777 /tmp/tarvo-test-displays 2>/dev/null || true
  for number in $(seq $((100 + RANDOM % 400)) 999) $(seq 100 999); do
    # The braces keep the 2>/dev/null to this line: on a bare exec it would hold for the whole script.
    { exec {DISPLAY_LOCK}>>"/tmp/tarvo-test-displays/$number.lock"; } 2>/dev/null || continue
    if ! flock -n "$DISPLAY_LOCK" || [ -e "/tmp/.X$number-lock" ] || [ -e "/tmp/.X11-unix/X$number" ]; then
      exec {DISPLAY_LOCK}>&-
      continue
    fi
    attempt=$((attempt + 1))
    : >"$WORK/display"
    # Named once it accepts clients.
    Xvfb ":$number" -displayfd 3 -screen 0 "${XVFB_SCREEN:-1280x1024x24}" ${XVFB_MORE:-} -nolisten tcp -noreset 3>"$WORK/display" >"$WORK/xvfb.log" 2>&1 &
    xvfb=$!
    PIDS+=($xvfb)
    # A loaded machine (both cores busy with a sanitizer build) may take longer: PATIENCE stretches it.
    for _ in $(seq $((200 * PATIENCE))); do
      [ -s "$WORK/display" ] && break
      kill -0 "$xvfb" 2>/dev/null || break
      sleep 0.05
    done
    [ -s "$WORK/display" ] && break
    kill "$xvfb" 2>/dev/null || true
    exec {DISPLAY_LOCK}>&-
    echo "note: Xvfb did not start on :$number: $(tail -n 2 "$WORK/xvfb.log" | tr '\n' ' ')" >&2
    [ "$attempt" -lt 5 ] || break
  done
  [ -s "$WORK/display" ] || fail "Xvfb did not start ($attempt tries): $(tail -n 3 "$WORK/xvfb.log" | tr '\n' ' ')"
  export DISPLAY=:$(head -n1 "$WORK/display")
  [ "${1:-}" = bare ] && return 0
  # Monitors of the display, "name:WxH+X+Y" each, before the window manager starts.
  local m g
  for m in ${XVFB_MONITORS:-}; do
    g=${m#*:}
    g=$(sed -E 's|^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$|\1/339x\2/271+\3+\4|' <<<"$g")
    xrandr --setmonitor "${m%%:*}" "$g" none >/dev/null || fail "xrandr --setmonitor $m"
  done
  openbox >/dev/null 2>&1 &
  PIDS+=($!)
  start_tray
  # A window mapped while the window manager is still starting may come up at a size of its
  # choosing: start nothing before both are up.
  for _ in $(seq 200); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' &&
      [ -n "$(xdotool search --classname trayer 2>/dev/null)" ] && break
    sleep 0.05
  done
  sleep 0.3
}

# The configuration strip with the display's fonts: its height above the 23-pixel status bar, and
# the top of its bottom row of boxes within its inner panel (which starts 3 pixels into it).
STRIP=130 STRIP_BOTTOM_ROW=102

# A copy of the program in its own folder, with the given settings (or none).
install_copy() { # folder [settings text]
  mkdir -p "$1"
  cp "$PROGRAM" "$1/tarvo"
  # The live view's module, found beside the program.
  cp "$(dirname "$PROGRAM")/libtarvo-live.so" "$1/"
  # The calendar server's, likewise.
  cp "$(dirname "$PROGRAM")/libtarvo-caldav.so" "$1/"
  if [ $# -ge 2 ]; then printf '%b' "$2" > "$1/tarvo.ini"; fi
}

TARVO_PID=
start_tarvo() { # folder
  (cd "$1" && exec ./tarvo >"$1/out.log" 2>&1) &
  TARVO_PID=$!
  PIDS+=($TARVO_PID)
}

wait_window() { # title-regex [seconds]
  local deadline=$((SECONDS + ${2:-10} * PATIENCE))
  while [ $SECONDS -lt $deadline ]; do
    local wid
    wid=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1 || true)
    if [ -n "$wid" ]; then echo "$wid"; return 0; fi
    sleep 0.1
  done
  return 1
}

keys() { # window keys...
  local wid=$1; shift
  # Keys go to the focused window: make sure it is this one before typing.
  for _ in $(seq 50); do
    xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || true
    [ "$(xdotool getactivewindow 2>/dev/null)" = "$wid" ] && break
    sleep 0.1
  done
  xdotool key --clearmodifiers "$@"
}

EXIT_CODE=
wait_exit() { # pid seconds; sets EXIT_CODE (the exit code, or "timeout")
  local deadline=$((SECONDS + $2 * PATIENCE))
  while kill -0 "$1" 2>/dev/null && [ $SECONDS -lt $deadline ]; do sleep 0.1; done
  if kill -0 "$1" 2>/dev/null; then EXIT_CODE=timeout; return 0; fi
  EXIT_CODE=0
  wait "$1" || EXIT_CODE=$?
}

# Retries a command until it succeeds or the seconds run out. The seconds are what a quiet machine
# needs; they are stretched by PATIENCE (3 unless set) for a loaded one or a sanitizer build, which
# costs a passing test nothing. A command's arguments are expanded once: pass a function, not "$(…)".
PATIENCE=${PATIENCE:-3}
wait_for() { # seconds command...
  local deadline=$((SECONDS + $1 * PATIENCE)); shift
  until "$@"; do
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.1
  done
}

# True when the window's money readout reads the text.
money_reads() { # window text
  import -window "$1" "$WORK/poll.png" 2>/dev/null || return 1
  ocr "$WORK/poll.png" 410x170+0+30 >"$WORK/last-reading"
  [ "$(cat "$WORK/last-reading")" = "$2" ]
}

# True when the window's money readout shows an amount from low to high (a running meter may be
# past any one exact value by the time a screenshot is read).
money_between() { # window low high
  import -window "$1" "$WORK/poll.png" 2>/dev/null || return 1
  local text
  text=$(ocr "$WORK/poll.png" 410x170+0+30)
  echo "$text" >"$WORK/last-reading"
  [[ "$text" =~ ^(-?[0-9]+),([0-9][0-9])\ €$ ]] || return 1
  awk -v v="${BASH_REMATCH[1]}.${BASH_REMATCH[2]}" -v lo="$2" -v hi="$3" 'BEGIN{exit !(v >= lo && v <= hi)}'
}

# A stretch of a few seconds at one euro a second, counted and paused in the window: Warten's save
# is waited for (the file holds no Remain until the first one), and REMAIN set to what it stored.
REMAIN=
count_stretch() { # folder window step (REMAIN: the money before)
  local dir=$1 wid=$2 before=$REMAIN
  keys "$wid" ctrl+a
  wait_for 6 money_between "$wid" 0 $((before - 2)) || fail "$3: the meter does not count"
  keys "$wid" ctrl+w
  saved() { local v; v=$(ini_value "$dir" Remain) && [ -n "$v" ] && [ "$v" != "$before" ]; }
  wait_for 3 saved || fail "$3: Warten did not save"
  REMAIN=$(ini_value "$dir" Remain)
}

# The shown windows titled Tarvo that are neither the given main window nor a notification icon:
# the message boxes.
# The main window, where a message titled Tarvo too may come first: the tall one.
main_window() {
  local w geometry HEIGHT WIDTH
  for w in $(xdotool search --onlyvisible --name '^Tarvo$' 2>/dev/null || true); do
    # A window gone between the search and the look says nothing.
    geometry=$(xdotool getwindowgeometry --shell "$w" 2>/dev/null) || continue
    HEIGHT=0
    eval "$geometry"
    [ "$HEIGHT" -ge 300 ] && echo "$w" && return 0
  done
  return 1
}

message_boxes() { # main-window
  local w geometry WIDTH HEIGHT
  for w in $(xdotool search --onlyvisible --name '^Tarvo$' 2>/dev/null || true); do
    [ "$w" = "$1" ] && continue
    geometry=$(xdotool getwindowgeometry --shell "$w" 2>/dev/null) || continue
    WIDTH=0
    eval "$geometry"
    if [ "$WIDTH" -ge 100 ]; then echo "$w"; fi
  done
  return 0
}

box_shown() { [ -n "$(message_boxes "$1")" ]; } # main-window
no_box() { [ -z "$(message_boxes "$1")" ]; }     # main-window
first_box() { message_boxes "$1" | head -n1 || true; } # main-window

# The text of a (message) window, read off a screenshot.
window_text() { # window
  import -window "$1" "$WORK/says.png" 2>/dev/null || return 1
  convert "$WORK/says.png" -colorspace Gray -resize 200% -normalize "$WORK/says-gray.png"
  tesseract "$WORK/says-gray.png" stdout 2>/dev/null | tr '\n' ' ' | tr -s ' ' # a wrapped line reads as one
}

# Waits for a message box over the main window that says the pattern; sets BOX to it. Fails naming
# the step, with what the box read when it said something else.
expect_box() { # main-window pattern step
  wait_for 5 box_shown "$1" || fail "$3: no message"
  BOX=$(first_box "$1")
  wait_for 5 window_says "$BOX" "$2" || fail "$3: the message reads $(cat "$WORK/says.txt")"
}

# True when a (message) window's text, read off a screenshot, contains the pattern.
window_says() { # window pattern
  window_text "$1" >"$WORK/says.txt" || return 1
  grep -q "$2" "$WORK/says.txt"
}

ini_is() { # folder key value
  [ "$(ini_value "$1" "$2")" = "$3" ]
}

ini_value() { # folder key
  sed -n "s/^$2=//p" "$1/tarvo.ini" | tr -d '\r'
}

# The window's client area on the screen: sets CX CY CW CH.
client() { # window
  eval "$(xwininfo -id "$1" | sed -n 's/^ *Absolute upper-left X: *\(-*[0-9]*\)/CX=\1/p;
    s/^ *Absolute upper-left Y: *\(-*[0-9]*\)/CY=\1/p; s/^ *Width: *\([0-9]*\)/CW=\1/p; s/^ *Height: *\([0-9]*\)/CH=\1/p')"
}

screenshot() { # window file
  import -window "$1" "$2"
}

# The readable text of a region of a screenshot: geometry as WxH+X+Y.
ocr() { # file geometry [scale, 50% suits the readouts, 100% the headers]
  convert "$1" -crop "$2" +repage -colorspace Gray -resize "${3:-50%}" -normalize "$WORK/ocr.png"
  tesseract "$WORK/ocr.png" - --psm 7 2>/dev/null | tr -d '\f' | head -n1
}

# True when the configuration strip is drawn: its first label reads off the screen. Sets CX CY CW CH.
strip_shown() { # window
  client "$1"
  import -window "$1" "$WORK/strip-poll.png" 2>/dev/null || return 1
  [ "$(ocr "$WORK/strip-poll.png" "78x16+3+$((CH - 23 - STRIP + 16))" 200% | tr -d ' ')" = "Stundensatz:" ]
}

# The icon: the window named Tarvo inside the notification area's panel; sets IX IY.
icon() {
  local line
  line=$(xwininfo -root -tree | awk '/"panel": \("panel" "trayer"\)/{p=1; next} p && /"Tarvo"/{print; exit}')
  [ -n "$line" ] || return 1
  read -r IX IY < <(sed 's/.* +\([0-9-]*\)+\([0-9-]*\)$/\1 \2/' <<<"$line")
  IX=$((IX + 11)) IY=$((IY + 11))
}

# True while the window is on the screen.
viewable() { xwininfo -id "$1" 2>/dev/null | grep -q "IsViewable"; } # window

# The icon's window may be in the panel a moment before it takes clicks: click it until the window
# is back, or give up after three clicks.
click_back() { # window
  local n
  for n in 1 2 3; do
    icon || true
    xdotool mousemove "$IX" "$IY" click 1
    wait_for 3 viewable "$1" && return 0
  done
  return 1
}

# The accessibility bus of the test's session, and Qt's bridge on it; a machine without AT-SPI
# skips the test.
start_atspi() {
  local launcher=/usr/libexec/at-spi-bus-launcher
  [ -x "$launcher" ] && /usr/bin/python3 -c 'import pyatspi' 2>/dev/null || { echo "no AT-SPI here"; exit 77; }
  "$launcher" --launch-immediately >/dev/null 2>&1 &
  PIDS+=($!)
  export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
}
# The program as a screen reader reads it (atspi_reader.py).
reader() { /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/atspi_reader.py" "$@"; }

# The mean colour of a region as "r g b", 0..255 each.
mean_colour() { # file geometry
  convert "$1" -crop "$2" +repage -scale 1x1\! -format '%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]' info:
}

# Mean brightness (0..1) of a region.
brightness() { # file geometry
  convert "$1" -crop "$2" +repage -colorspace Gray -format '%[fx:mean]' info:
}

# A copy with the live view on at a port of its own, started: sets dir, port, wid and key, and
# readouts() asks the view for them.
start_live_view() { # settings after [Default] (the view's own keys are added)
  port=$((20000 + RANDOM % 20000))
  dir=$WORK/tarvo
  install_copy "$dir" "[Default]\n$1LiveView=1\nLiveViewPort=$port\n"
  start_tarvo "$dir"
  wid=$(wait_window '^Tarvo$') || fail "no window"
  wait_for 10 readouts >/dev/null || fail "the live view does not answer on port $port"
  key=$(sed -n 's/^LiveViewKey=//p' "$dir/tarvo.ini")
}
readouts() { curl -s --max-time 2 "http://127.0.0.1:$port/readouts"; }
