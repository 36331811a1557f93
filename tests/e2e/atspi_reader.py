#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Reads the running program over AT-SPI as a screen reader does, and drives it with keys.
#   atspi_reader.py tree APP          the shown objects, one per line: role|name|text
#   atspi_reader.py focus APP         the object that has the keyboard's focus: role|name
#   atspi_reader.py listen APP WINDOW KEY SECONDS UNTIL
#       presses KEY in the X window WINDOW, then writes each name change as "role|name" until a
#       name containing UNTIL has come or the seconds are over
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib


def find_app(name, seconds=20):
    end = time.time() + seconds
    while time.time() < end:
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name.lower() == name.lower():
                return app
        time.sleep(0.2)
    sys.exit(f"no application {name} on the accessibility bus")


def text_of(o):
    try:
        t = o.queryText()
        return t.getText(0, t.characterCount)
    except NotImplementedError:
        return ""


def tree(o):
    if o.getState().contains(pyatspi.STATE_SHOWING):
        print(f"{o.getRoleName()}|{o.name}|{text_of(o)}".replace("\n", " "))
        for child in o:
            tree(child)


def focused(o):
    state = o.getState()
    if not state.contains(pyatspi.STATE_SHOWING) and o.getRole() != pyatspi.ROLE_APPLICATION:
        return o if state.contains(pyatspi.STATE_FOCUSED) else None
    # The innermost: a container whose focus is handed on to a child (a dialog's button box to its
    # default button) says it is focused too.
    for child in o:
        found = focused(child) if child is not None else None
        if found:
            return found
    return o if state.contains(pyatspi.STATE_FOCUSED) else None


def listen(app_name, window, key, seconds, until):
    find_app(app_name)
    loop_seen = []

    def changed(event):
        source = event.source
        line = f"{source.getRoleName()}|{source.name}"
        print(line, flush=True)
        loop_seen.append(line)
        if until in source.name:
            GLib.timeout_add(300, pyatspi.Registry.stop)  # what comes with it, too

    pyatspi.Registry.registerEventListener(changed, "object:property-change:accessible-name")

    def press():
        subprocess.run(["xdotool", "windowactivate", "--sync", window], check=False)
        subprocess.run(["xdotool", "key", "--clearmodifiers", key], check=True)
        return False

    GLib.timeout_add(500, press)
    GLib.timeout_add_seconds(int(seconds), pyatspi.Registry.stop)
    pyatspi.Registry.start()


if sys.argv[1] == "tree":
    tree(find_app(sys.argv[2]))
elif sys.argv[1] == "focus":
    o = focused(find_app(sys.argv[2]))
    print(f"{o.getRoleName()}|{o.name}" if o else "none|")
else:
    listen(*sys.argv[2:7])
