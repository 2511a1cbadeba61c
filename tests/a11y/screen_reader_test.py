#!/usr/bin/python3
"""What a screen reader finds in Tilvo File Searcher, read over AT-SPI.

Starts the real application, finds it on the accessibility desktop by its
process id, checks every named control of the search form and the focus,
then runs a search and checks the waiting, scan and results screens.
Usage: screen_reader_test.py LAUNCHER FIXTURE_DIR (run by run_screen_reader_test).
"""
import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

failures = []
passes = []
announced = []  # names of the rows announced as a list's active descendant


def on_active_descendant(event):
    try:
        announced.append(event.any_data.name)
    except Exception:
        pass


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what, flush=True)
    (passes if condition else failures).append(what)


def wait_for(find, seconds=15.0, every=0.02):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        while GLib.MainContext.default().iteration(False):  # deliver queued events
            pass
        try:
            found = find()
        except Exception:  # objects come and go while screens change
            found = None
        if found:
            return found
        time.sleep(every)
    return None


def descendants(node):
    out = []
    try:
        for i in range(node.childCount):
            child = node.getChildAtIndex(i)
            if child is not None:
                out.append(child)
                out.extend(descendants(child))
    except Exception:
        pass
    return out


# AT-SPI 2.56 (Debian 13) names a push button's role "button"; 2.46 (Debian 12)
# "push button". The tests use the older name for both.
ROLE_NAMES = {"button": "push button"}


def role_name(node):
    name = node.getRoleName()
    return ROLE_NAMES.get(name, name)


def named(app, role, name):
    for node in descendants(app):
        if role_name(node) == role and node.name == name:
            return node
    return None


def focused(app):
    for node in descendants(app):
        if node.getState().contains(pyatspi.STATE_FOCUSED):
            return node
    return None


def main(launcher, fixture):
    pyatspi.Registry.registerEventListener(on_active_descendant, "object:active-descendant-changed")
    proc = subprocess.Popen([launcher], stdout=subprocess.DEVNULL)

    def application():
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.get_process_id() == proc.pid:
                return app
        return None

    app = wait_for(application)
    check(app is not None, "the application is on the accessibility desktop")
    if app is None:
        proc.kill()
        return
    wait_for(lambda: named(app, "push button", "Exit."))

    form = [("label", "Search string."), ("text", "Search String."), ("label", "Directory to search."),
            ("text", "Directory to search."), ("push button", "Browse."),
            ("check box", "Search in subdirectories."), ("check box", "One result per file."),
            ("check box", "Ignore case."), ("check box", "Ignore Punctuation."),
            ("push button", "Search."), ("push button", "Exit.")]
    for role, name in form:
        check(named(app, role, name) is not None, "search form: %s %r" % (role, name))
    start = wait_for(lambda: focused(app), seconds=5)
    check(start is not None and (role_name(start), start.name) == ("text", "Search String."),
          "focus at start: text 'Search String.'")

    # A search through the screen reader's own interfaces.
    named(app, "text", "Search String.").queryEditableText().setTextContents("milk")
    named(app, "text", "Directory to search.").queryEditableText().setTextContents(fixture)
    named(app, "check box", "Search in subdirectories.").queryAction().doAction(0)
    named(app, "push button", "Search.").queryAction().doAction(0)

    waiting = wait_for(lambda: named(app, "text", "Currently compiling."), seconds=5, every=0.005)
    check(waiting is not None, "waiting screen: text 'Currently compiling.'")

    gauge = wait_for(lambda: named(app, "progress bar", "Search Progress."))
    check(gauge is not None, "scan screen: progress bar 'Search Progress.'")
    count = named(app, "text", "File count.")
    check(count is not None, "scan screen: text 'File count.'")
    if count is not None:
        labels = [r.getTarget(0).name for r in count.getRelationSet()
                  if r.getRelationType() == pyatspi.RELATION_LABELLED_BY and r.getNTargets()]
        check(not labels, "scan screen: 'File count.' is heard by its own name, not by a label: %r" % labels)
    now = focused(app)
    check(now is not None and now.name == "Search Progress.", "scan screen: the progress bar has the focus")

    def summary_ok_button():
        for node in descendants(app):
            if role_name(node) == "push button" and node.name.replace("_", "") == "OK":
                return node
        return None

    ok = wait_for(summary_ok_button, seconds=20)
    check(ok is not None, "the summary box is shown")
    box = named(app, "alert", "Search complete.")
    check(box is not None, "the summary box is an alert named by its caption 'Search complete.': %r" %
          [(role_name(n), n.name) for n in descendants(app) if role_name(n) == "alert"])
    if ok is not None:
        ok.queryAction().doAction(0)

    files = wait_for(lambda: named(app, "list", "Files."))
    lines = named(app, "list", "Results.")
    check(files is not None, "results screen: list 'Files.'")
    check(lines is not None, "results screen: list 'Results.'")
    if files is not None and lines is not None:
        check(wait_for(lambda: files.getState().contains(pyatspi.STATE_FOCUSED), seconds=5) is not None,
              "results screen: the file list has the focus")
        check(files.description == "shopping.txt, line 1", "file list reads its focused row: %r" % files.description)
        check(lines.description == "Line 1: buy milk", "result list reads its focused row: %r" % lines.description)

        # Moving with the arrow keys reads the new row in both lists.
        window = subprocess.run(["xdotool", "search", "--sync", "--pid", str(proc.pid), "--name",
                                 "Tilvo File Searcher."], capture_output=True, text=True).stdout.split()
        if window:
            subprocess.run(["xdotool", "windowfocus", "--sync", window[0]], check=False, stderr=subprocess.DEVNULL)
        subprocess.run(["xdotool", "key", "Down"], check=False)
        moved = wait_for(lambda: lines.description == "Line 3: milk again", seconds=5)
        check(moved is not None, "the arrow key moves and reads the next row: %r" % lines.description)
        heard = wait_for(lambda: "Line 3: milk again" in announced and "shopping.txt, line 3" in announced, seconds=5)
        check(heard is not None, "the new rows are announced as the lists' active descendants: %r" % announced)

        # The long line's row is heard as it is shown: the part around its match, not 600 kB.
        long_row = "Line 1: \u2026" + "x" * 39 + " milk " + "y" * 155 + "\u2026"
        subprocess.run(["xdotool", "key", "End"], check=False)
        ended = wait_for(lambda: lines.description == long_row, seconds=5)
        check(ended is not None, "a long line's row is heard bounded, with its match: %r" % lines.description[:300])

    exit_button = named(app, "push button", "Exit!")
    check(exit_button is not None, "results screen: push button 'Exit!'")
    if exit_button is not None:
        exit_button.queryAction().doAction(0)
    try:
        code = proc.wait(timeout=10)
    except subprocess.TimeoutExpired:
        proc.kill()
        code = None
    check(code == 0, "Exit! ends the process cleanly")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
    print("%d passed, %d failed" % (len(passes), len(failures)))
    sys.exit(1 if failures else 0)
