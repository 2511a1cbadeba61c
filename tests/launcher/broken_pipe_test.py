#!/usr/bin/python3
"""A search with standard output a pipe whose reader has gone.

Starts the real application with such a standard output, types a search
with the keyboard (xdotool), and expects the summary box: writing the
pattern's diagnostic line must neither end nor stop the application.
Usage: broken_pipe_test.py LAUNCHER (in a display of its own).
"""
import os
import subprocess
import sys
import tempfile
import time


def window(name, pid=None, seconds=15.0):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        args = ["xdotool", "search", "--onlyvisible", "--name", name]
        if pid is not None:
            args[2:2] = ["--pid", str(pid)]
        found = subprocess.run(args, capture_output=True, text=True).stdout.split()
        if found:
            return found[0]
        time.sleep(0.1)
    return None


def main(launcher):
    fixture = tempfile.mkdtemp()
    with open(os.path.join(fixture, "shopping.txt"), "w") as f:
        f.write("buy milk\nbread\n")
    read_end, write_end = os.pipe()
    os.close(read_end)  # the reader has gone before the application writes
    proc = subprocess.Popen([launcher], stdout=write_end, stderr=subprocess.PIPE)
    os.close(write_end)
    ok = False
    try:
        form = window("^Tilvo File Searcher\\.$", proc.pid)
        if form is None:
            print("FAIL the form did not appear")
            return False
        subprocess.run(["xdotool", "windowfocus", "--sync", form], stderr=subprocess.DEVNULL)
        subprocess.run(["xdotool", "type", "--delay", "20", "milk"])
        subprocess.run(["xdotool", "key", "Tab"])
        subprocess.run(["xdotool", "type", "--delay", "5", fixture])
        # Browse., the four check boxes, then Search.
        subprocess.run(["xdotool", "key", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "space"])
        summary = window("^Search complete\\.$", proc.pid)
        ok = summary is not None and proc.poll() is None
        print(("ok   " if ok else "FAIL ") + "the summary box is shown, the application runs on")
    finally:
        proc.kill()
        err = proc.communicate()[1].decode(errors="replace")
        if err.strip():
            print("standard error:\n" + err)
    return ok


if __name__ == "__main__":
    passed = main(sys.argv[1])
    print("%d passed, %d failed" % (1 if passed else 0, 0 if passed else 1))
    sys.exit(0 if passed else 1)
