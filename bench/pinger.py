#!/usr/bin/env python3
"""Pings a window with _NET_WM_PING every 50 ms, as a desktop does, and writes
one line per ping: when it was sent and when the answer came (-1: never), on
the monotonic clock. Ends when the process PID does.

usage: pinger.py PID TITLE OUT"""
import os
import sys
import time

from Xlib import X, display, error
from Xlib.protocol import event

PERIOD = 0.05


def find_window(disp, title):
    for window in disp.screen().root.query_tree().children:
        try:
            if window.get_wm_name() == title:
                return window
        except error.XError:
            pass
    return None


def alive(pid):
    try:
        os.kill(pid, 0)
    except ProcessLookupError:
        return False
    return True


def main():
    pid, title, out = int(sys.argv[1]), sys.argv[2], sys.argv[3]
    disp = display.Display()
    root = disp.screen().root
    root.change_attributes(event_mask=X.SubstructureNotifyMask)
    protocols = disp.intern_atom("WM_PROTOCOLS")
    net_ping = disp.intern_atom("_NET_WM_PING")
    window = None
    while window is None and alive(pid):
        window = find_window(disp, title)
        time.sleep(0.05)
    sent, answered = {}, {}
    stamp = 0
    next_ping = time.monotonic()
    while alive(pid):
        now = time.monotonic()
        if now >= next_ping:
            stamp += 1
            message = event.ClientMessage(window=window, client_type=protocols,
                                          data=(32, [net_ping, stamp, window.id, 0, 0]))
            try:
                window.send_event(message, event_mask=0)
                disp.flush()
            except error.XError:
                break
            sent[stamp] = time.monotonic()
            next_ping += PERIOD
        while disp.pending_events():
            e = disp.next_event()
            if e.type == X.ClientMessage and e.client_type == protocols and e.data[1][0] == net_ping:
                answered.setdefault(e.data[1][1], time.monotonic())
        time.sleep(0.002)
    with open(out, "w") as f:
        for s, at in sorted(sent.items()):
            f.write("ping %.6f %.6f\n" % (at, answered.get(s, -1)))


if __name__ == "__main__":
    main()
