#!/usr/bin/python3
"""Random keys into the real application, as a keyboard user might press them.

Starts the application and sends random keys (Tab, Shift+Tab, Space, Enter,
Escape, the arrows, Home/End, the page keys, typed words and paths) to its
top-most window, whatever screen or box that is, the directory chooser and
the message boxes included; starts it again whenever it exits. Fails on an
abnormal end (a signal or a failing status), on a hang (no answer to a ping
for 10 s), or on an assertion of the application or the toolkit on standard
error; counts GTK's own criticals. A ping whose window closes, or whose
application ends, before it answers is asked again of what is then on top.
On a fault it prints the seed and the last keys sent, and on a hang every
thread's stack (gdb).
Usage: monkey_test.py LAUNCHER [--seed N|random] [--seconds S]
(in a display of its own; run by run_monkey_test).
"""
import argparse
import os
import random
import subprocess
import sys
import tempfile
import time

from Xlib import X, display, error
from Xlib.protocol import event

KEYS = ["Tab"] * 6 + ["shift+Tab"] * 3 + ["space"] * 3 + ["Return"] * 3 + ["Escape"] * 2 + [
    "Up", "Down", "Left", "Right", "Home", "End", "Prior", "Next"]


class App:
    def __init__(self, launcher, log):
        self.proc = subprocess.Popen([launcher], stdout=subprocess.DEVNULL, stderr=log)

    def alive(self):
        return self.proc.poll() is None


def windows_of(disp, pid):
    """The application's mapped top-level windows, top-most last."""
    root = disp.screen().root
    pid_atom = disp.intern_atom("_NET_WM_PID")
    found = []
    for w in root.query_tree().children:  # in stacking order, bottom first
        try:
            if w.get_attributes().map_state != X.IsViewable:
                continue
            prop = w.get_full_property(pid_atom, X.AnyPropertyType)
            if prop and prop.value and prop.value[0] == pid:
                found.append(w)
        except error.XError:
            pass
    return found


def answers_ping(disp, window):
    """Whether the window lists _NET_WM_PING among its WM_PROTOCOLS."""
    try:
        protocols = window.get_full_property(disp.intern_atom("WM_PROTOCOLS"), X.AnyPropertyType)
    except error.XError:
        return False
    return bool(protocols) and disp.intern_atom("_NET_WM_PING") in protocols.value


def viewable(window):
    """Whether the window still exists and is mapped."""
    try:
        return window.get_attributes().map_state == X.IsViewable
    except error.XError:
        return False


def ping(disp, window, app, seconds=10.0):
    """Whether the application's event loop answers _NET_WM_PING within the time:
    True, False, or None where the window went away or the application ended
    before it answered (a box closed, "Exit." pressed), which is no hang."""
    root = disp.screen().root
    protocols = disp.intern_atom("WM_PROTOCOLS")
    net_ping = disp.intern_atom("_NET_WM_PING")
    stamp = int(time.monotonic() * 1000) & 0x7FFFFFFF
    root.change_attributes(event_mask=X.SubstructureNotifyMask)
    message = event.ClientMessage(window=window, client_type=protocols,
                                  data=(32, [net_ping, stamp, window.id, 0, 0]))
    window.send_event(message, event_mask=0)
    disp.flush()
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        while disp.pending_events():
            e = disp.next_event()
            if e.type == X.ClientMessage and e.client_type == protocols and e.data[1][0] == net_ping \
                    and e.data[1][1] == stamp:
                return True
        if not app.alive() or not viewable(window):
            return None
        time.sleep(0.02)
    return False


def stacks_of(pid):
    """Every thread's stack of a process that does not answer, as gdb reads it."""
    try:
        out = subprocess.run(["gdb", "-p", str(pid), "-batch", "-ex", "thread apply all bt"],
                             capture_output=True, text=True, timeout=60).stdout
    except (OSError, subprocess.TimeoutExpired) as e:
        return "(no stacks: %s)" % e
    return "\n".join(line for line in out.splitlines() if line.startswith(("#", "Thread")))


def is_assertion(line):
    """An assertion of the application or the toolkit (GTK's criticals are counted, not failed)."""
    if "CRITICAL" in line or "WARNING" in line:
        return False
    return "toolkit assertion" in line or ("assert" in line and "failed" in line)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("launcher")
    parser.add_argument("--seed", default="1")
    parser.add_argument("--seconds", type=float, default=60)
    args = parser.parse_args()
    seed = random.SystemRandom().randrange(1 << 32) if args.seed == "random" else int(args.seed)
    rng = random.Random(seed)
    fixture = tempfile.mkdtemp()
    os.makedirs(os.path.join(fixture, "sub"))
    with open(os.path.join(fixture, "shopping.txt"), "w") as f:
        f.write("buy milk\nbread\nmilk again\n")
    with open(os.path.join(fixture, "sub", "notes.txt"), "w") as f:
        f.write("nothing here\n")
    words = ["milk", "a.*b", "(x", "bread", fixture, "/tmp", "/nonexistent", "~", ".*"]

    disp = display.Display()
    log = tempfile.TemporaryFile()
    sent, starts, clean_exits, criticals = [], 0, 0, 0
    fault = None
    stacks = ""
    deadline = time.monotonic() + args.seconds
    app = None
    while fault is None and time.monotonic() < deadline:
        if app is None or not app.alive():
            if app is not None:
                code = app.proc.returncode
                if code == 0:
                    clean_exits += 1
                else:
                    fault = "the application ended abnormally (status %s)" % code
                    break
            app = App(args.launcher, log)
            starts += 1
            ready = time.monotonic() + 15
            while not windows_of(disp, app.proc.pid) and time.monotonic() < ready and app.alive():
                time.sleep(0.05)
            if not windows_of(disp, app.proc.pid):
                fault = "the window did not appear"
                break
        top = windows_of(disp, app.proc.pid)
        if not top:
            time.sleep(0.1)
            continue
        window = top[-1]
        # Popups (a completion list, a menu) do not take part in the ping: the
        # top-most window that says it answers one is asked.
        pingable = [w for w in top if answers_ping(disp, w)]
        if len(sent) % 25 == 0 and pingable:
            answered = ping(disp, pingable[-1], app)
            if answered is None:  # gone meanwhile: ask whatever is on top now
                continue
            if not answered:
                fault = "the application did not answer for 10 s"
                stacks = stacks_of(app.proc.pid)
                break
        key = rng.choice(KEYS) if rng.random() < 0.85 else "type:" + rng.choice(words)
        sent.append(key)
        subprocess.run(["xdotool", "windowfocus", str(window.id)], stderr=subprocess.DEVNULL)
        if key.startswith("type:"):
            subprocess.run(["xdotool", "type", "--delay", "5", key[5:]])
        else:
            subprocess.run(["xdotool", "key", key])
        time.sleep(0.03)
        log.seek(0)
        said = log.read().decode(errors="replace")
        for line in said.splitlines():
            if is_assertion(line):
                fault = "an assertion on standard error: " + line
                break
    if app is not None and app.alive():
        app.proc.kill()
        app.proc.wait()
    log.seek(0)
    criticals = log.read().decode(errors="replace").count("Gtk-CRITICAL")
    print("seed %d: %d keys, %d starts, %d clean exits, %d GTK criticals (GTK's own)" %
          (seed, len(sent), starts, clean_exits, criticals))
    if fault:
        print("FAIL seed %d: %s\n  last keys: %s" % (seed, fault, " ".join(sent[-30:])))
        if stacks:
            print("  the application's threads:\n" + stacks)
    print("%d passed, %d failed" % (0 if fault else 1, 1 if fault else 0))
    return 1 if fault else 0


if __name__ == "__main__":
    sys.exit(main())
