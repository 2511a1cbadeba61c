#!/usr/bin/python3
"""What a real screen reader, Orca, says of Tilvo File Searcher.

Starts Orca and the application, drives the application with keys alone, as
a blind user does, and reads what Orca speaks from its debug log (a line
"SPEECH OUTPUT: '...'" for each utterance). Every step waits for what Orca
says, up to a deadline, rather than for a fixed time.
Usage: orca_test.py LAUNCHER WORK_DIR (run by run_orca_test, which gives it a
display, a D-Bus session and a WORK_DIR holding the fixture folders).
"""
import os
import re
import subprocess
import sys
import time

import Xlib.X
import Xlib.display

failures = []
passes = []


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what, flush=True)
    (passes if condition else failures).append(what)


class Speech:
    """The utterances in Orca's debug log, read as they come."""

    def __init__(self, log):
        self.log = log
        self.heard = []  # every utterance so far
        self.mark = 0  # where the current step's utterances begin

    def _read(self):
        try:
            with open(self.log, encoding="utf-8", errors="replace") as f:
                lines = f.read().splitlines()
        except FileNotFoundError:
            return
        # Orca 43 writes "'text'{...}", Orca 48 "'text' {...}".
        said = [m.group(1) for m in (re.search(r"SPEECH OUTPUT: '(.*)'(?: ?\{[^{}]*\})?$", line) for line in lines)
                if m]
        self.heard = said

    def since_mark(self):
        self._read()
        return self.heard[self.mark:]

    def step(self):
        """Starts a new step: what was said before it no longer counts."""
        self._read()
        self.mark = len(self.heard)

    def wait(self, *wanted, seconds=15.0):
        """Waits until each of `wanted` (regular expressions) has been said in
        this step, in order; returns what this step heard."""
        deadline = time.monotonic() + seconds
        while True:
            said = self.since_mark()
            if heard_in_order(said, wanted) or time.monotonic() > deadline:
                return said
            time.sleep(0.05)


def heard_in_order(said, wanted):
    """Whether each of the regular expressions `wanted` matches an utterance of `said`, in order."""
    position = 0
    for pattern in wanted:
        while position < len(said) and not re.search(pattern, said[position]):
            position += 1
        if position == len(said):
            return False
        position += 1
    return True


def wait_for_window_manager(seconds=15.0):
    """Whether a window manager has said so on the root window, within `seconds`."""
    display = Xlib.display.Display()
    check_atom = display.intern_atom("_NET_SUPPORTING_WM_CHECK")
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if display.screen().root.get_full_property(check_atom, Xlib.X.AnyPropertyType):
            return True
        time.sleep(0.05)
    return False


def wait_for_exit(process, seconds=10.0):
    try:
        return process.wait(timeout=seconds) == 0
    except subprocess.TimeoutExpired:
        return False


def key(*names):
    subprocess.run(["xdotool", "key", "--delay", "60", *names], check=False)


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "20", text], check=False)


def expect(speech, what, wanted, action, seconds=15.0):
    """Does `action`, then checks that Orca says each of `wanted` in order."""
    speech.step()
    action()
    said = speech.wait(*wanted, seconds=seconds)
    check(heard_in_order(said, wanted), "%s: %r" % (what, said))
    return said


def expect_joined(speech, what, wanted, action, seconds=15.0):
    """Does `action`, then checks that what Orca says, its utterances joined
    by spaces, holds `wanted` (a regular expression)."""
    speech.step()
    action()
    deadline = time.monotonic() + seconds
    while not re.search(wanted, " ".join(speech.since_mark())) and time.monotonic() < deadline:
        time.sleep(0.05)
    said = speech.since_mark()
    check(re.search(wanted, " ".join(said)) is not None, "%s: %r" % (what, said))


def main(launcher, work):
    speech = Speech(os.path.join(work, "orca.log"))
    prefs = os.path.join(work, "orca-prefs")
    os.makedirs(prefs, exist_ok=True)
    # Each utterance reaches the log at once.
    with open(os.path.join(prefs, "orca-customizations.py"), "w") as f:
        f.write("import orca.debug as debug\ndebug.debugFile.reconfigure(line_buffering=True)\n")
    # A window manager, as on any desktop: it makes each new window, a message
    # box among them, the active one, which is what Orca follows.
    wm = subprocess.Popen(["openbox", "--sm-disable"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    check(wait_for_window_manager(), "the window manager starts")
    orca = subprocess.Popen(["orca", "-u", prefs, "--debug-file", speech.log, "-d", "key-echo"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    app = None
    try:
        check(speech.wait(r"^Screen reader on\.$", seconds=30) != [], "Orca starts")
        speech.step()
        app = subprocess.Popen([launcher], stdout=subprocess.DEVNULL)
        window = subprocess.run(["xdotool", "search", "--sync", "--pid", str(app.pid), "--name",
                                 r"^Tilvo File Searcher\.$"], capture_output=True, text=True, timeout=30).stdout.split()
        check(bool(window), "the window appears")
        if not window:
            return
        drive(speech, window[-1], work)
        check(wait_for_exit(app), "Exit! ends the process cleanly")
    finally:
        if app is not None and app.poll() is None:
            app.kill()
        for process in (orca, wm):
            process.terminate()
            try:
                process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                process.kill()


def drive(speech, window, work):
    # The window opens with the focus in the search field.
    wanted = [r"^Tilvo File Searcher\. frame", r"^Search String\. text"]
    said = speech.wait(*wanted)
    check(heard_in_order(said, wanted), "the window opens in the search field: %r" % said)
    subprocess.run(["xdotool", "windowfocus", "--sync", window], check=False, stderr=subprocess.DEVNULL)

    # The form, control by control, by its names and roles.
    # Orca 43 (Debian 12) says "push button", Orca 48 (Debian 13) "button".
    form = [r"^Directory to search\. text", r"^Browse\. (?:push )?button",
            r"^Search in subdirectories\. check box not checked", r"^One result per file\. check box not checked",
            r"^Ignore [Cc]ase\. check box not checked", r"^Ignore Punctuation\. check box checked",
            r"^Search\. (?:push )?button", r"^Exit\. (?:push )?button", r"^Search String\. text"]
    for wanted in form:
        expect(speech, "Tab on the form says " + wanted, [wanted], lambda: key("Tab"))

    def search_from(field_tabs):
        """From the field `field_tabs` Tabs after the search field, on to "Search." and press it."""
        key(*(["Tab"] * (7 - field_tabs)), "space")

    # Each error box: its caption, then its message; the answer puts the
    # focus back in the field to mend.
    expect(speech, "an empty search string", [r"^alert Error\.$", r"Search is a required field\."],
           lambda: search_from(0))
    expect(speech, "the box's answer returns to the search field", [r"^Search String\. text"],
           lambda: key("Return"))
    type_text("milk")
    key("Tab")
    expect(speech, "a directory that does not exist",
           [r"^alert Error\.$", r"A valid directory must be provided to search\."],
           lambda: (type_text(os.path.join(work, "missing")), search_from(1)))
    expect(speech, "the box's answer returns to the directory field", [r"^Directory to search\. text"],
           lambda: key("Return"))
    expect(speech, "a folder without files", [r"^alert Error\.$", r"^No files found\.$", r"^OK (?:push )?button"],
           lambda: (key("ctrl+a"), type_text(os.path.join(work, "empty")), search_from(1)))
    expect(speech, "the box's answer returns to the search field", [r"^Search String\. text"],
           lambda: key("Return"))

    # The scan screen: the gauge has the focus; Tab reaches the count field.
    key("Tab")
    expect(speech, "the scan screen's gauge", [r"^Search Progress\. \d+ percent\.$"],
           lambda: (key("ctrl+a"), type_text(os.path.join(work, "notes")), search_from(1)))
    expect(speech, "the scan screen's count field", [r"^File count\. text"], lambda: key("Tab"))
    # The summary box: its caption, then its message.
    expect(speech, "the summary box",
           [r"^alert Search complete\.$", r"^Search complete! 81 scanned, 0 errors and 2 results\.$"],
           lambda: None, seconds=40)

    # Both lists, row by row: each file row tells which result it is.
    # Orca 43 says a list's name, "list." and its row, each on its own; Orca 48
    # the name and the row, without the role, in one utterance or two.
    expect_joined(speech, "the file list", r"Files\. (?:list\. )?shopping\.txt, line 1\.?", lambda: key("Return"))
    expect(speech, "the next file row", [r"^shopping\.txt, line 3\.?$"], lambda: key("Down"))
    expect_joined(speech, "the result list", r"Results\. (?:list\. )?Line 3: milk again\.?", lambda: key("Tab"))
    expect(speech, "the previous result row", [r"^Line 1: buy milk\.?$"], lambda: key("Up"))

    # The log: its box says where the log went.
    expect(speech, "the log's box", [r"^alert Success\.$", r"^Log written successfully! Find it in your documents with the name Tilvo file Search log\.txt\.?$"],
           lambda: key("Tab", "space"))
    expect(speech, "the box's answer returns to the results screen", [r"Write to log\. (?:push )?button"],
           lambda: key("Return"))
    expect(speech, "Tab on the results screen", [r"^Back\. (?:push )?button\.$"], lambda: key("Tab"))
    expect(speech, "Tab on the results screen", [r"^Exit! (?:push )?button\.$"], lambda: key("Tab"))
    key("space")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
    if failures:
        print("Everything Orca said:\n" + "\n".join(Speech(os.path.join(sys.argv[2], "orca.log")).since_mark()))
    print("%d passed, %d failed" % (len(passes), len(failures)))
    sys.exit(1 if failures else 0)
