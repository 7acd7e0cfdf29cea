#!/usr/bin/python3
# A screen reader's view of one program over AT-SPI, for the end-to-end tests:
# prints the events of its windows as they come and answers commands read on
# standard input, one line each:
#   walk NAME          the program's window named NAME and its controls on the
#                      screen, one line each
#   press WINDOW|NAME  runs the first action of the control NAME of window WINDOW
# Lines out: "ready", "event TYPE DETAIL1|ROLE|NAME" (DETAIL1 1 or 0 for a state set or cleared), "window ROLE|NAME",
# "control ROLE|NAME", "walked", "pressed ACTION", "missing WHAT".
#   screen_reader.py PROCESS_ID
import sys
import time

import gi
gi.require_version("Atspi", "2.0")
from gi.repository import GLib  # noqa: E402
import pyatspi  # noqa: E402

CONTROL_ROLES = {"push button", "text", "password text", "check box", "combo box", "spin button", "label"}
WINDOW_ROLES = {"alert", "frame", "dialog", "window", "filler"}
FIND_TIMEOUT_S = 10


def say(line):
    print(line, flush=True)


def application(pid):
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def window_named(pid, name):
    # The program registers a moment after it starts, and a window a moment after it shows.
    deadline = time.monotonic() + FIND_TIMEOUT_S
    while time.monotonic() < deadline:
        app = application(pid)
        if app is not None:
            for window in app:
                if window is not None and window.name == name:
                    return window
        time.sleep(0.2)
    return None


def controls(node):
    # What is on the screen, as a screen reader's user meets it.
    for child in node:
        if child is None or not child.getState().contains(pyatspi.STATE_SHOWING):
            continue
        if child.getRoleName() in CONTROL_ROLES:
            yield child
        yield from controls(child)


def walk(pid, name):
    window = window_named(pid, name)
    if window is None:
        say("missing " + name)
        return
    say("window %s|%s" % (window.getRoleName(), window.name))
    for control in controls(window):
        say("control %s|%s" % (control.getRoleName(), control.name))
    say("walked")


def press(pid, window_name, control_name):
    window = window_named(pid, window_name)
    control = next((c for c in controls(window) if c.name == control_name), None) if window else None
    if control is None:
        say("missing %s|%s" % (window_name, control_name))
        return
    action = control.queryAction()
    name = action.getName(0)
    action.doAction(0)
    say("pressed " + name)


def main():
    pid = int(sys.argv[1])

    def on_event(event):
        source = event.source
        try:
            if source.get_process_id() != pid or source.getRoleName() not in WINDOW_ROLES:
                return
            say("event %s %d|%s|%s" % (event.type, event.detail1, source.getRoleName(), source.name))
        except GLib.Error:
            pass  # the window went away meanwhile

    def on_command(channel, _condition):
        line = channel.readline()
        if not line:
            pyatspi.Registry.stop()
            return False
        words = line.strip().split(" ", 1)
        if words[0] == "walk":
            walk(pid, words[1])
        elif words[0] == "press":
            press(pid, *words[1].split("|", 1))
        return True

    pyatspi.Registry.registerEventListener(on_event, "window", "object")
    GLib.io_add_watch(GLib.IOChannel.unix_new(sys.stdin.fileno()), GLib.IO_IN | GLib.IO_HUP,
                      lambda channel, condition: on_command(sys.stdin, condition))
    say("ready")
    pyatspi.Registry.start()


if __name__ == "__main__":
    main()
