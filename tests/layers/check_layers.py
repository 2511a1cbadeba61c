#!/usr/bin/env python3
"""Checks that the library's layers point only down.

Every `#include "..."` of a file under program/ must name a file of its own
layer or of a layer below it: core (standard library only), platform, engine,
window. Core and engine files never include the toolkit; core files include
neither the regex engine nor the operating system. Prints each offending
line as FILE:LINE and fails; prints one summary line either way.
"""
import re
import sys
from pathlib import Path

LAYERS = ["core", "platform", "engine", "window"]
# Files of the feature folders that belong to the window: the screens (methods
# of Mywin), the collector that writes g, the virtual lists.
WINDOW_SUFFIXES = ("_screen", "_form", "_start", "_tick", "_writer")
WINDOW_NAMES = {"collector", "virtual_list"}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SYSTEM_OF_OS = re.compile(r"^(windows\.h|shellapi\.h|unistd\.h|fcntl\.h|dirent\.h|iconv\.h|spawn\.h|langinfo\.h|"
                          r"locale\.h|sys/.*|gtk/.*)$")


def layer_of(relative: Path) -> int:
    folder, stem = relative.parts[0], relative.stem
    if folder == "core":
        return 0
    if folder == "platform":
        return 1
    if folder == "shell":
        return 3
    if stem.endswith(WINDOW_SUFFIXES) or stem in WINDOW_NAMES:
        return 3
    return 2


def a(layer: int) -> str:
    return ("an " if LAYERS[layer][0] in "aeiou" else "a ") + LAYERS[layer]


def main() -> int:
    program = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parents[2] / "program")
    faults = []
    files = sorted(p for p in program.rglob("*") if p.suffix in (".h", ".cpp"))
    for path in files:
        relative = path.relative_to(program)
        layer = layer_of(relative)
        for number, text in enumerate(path.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
            match = INCLUDE.match(text)
            if not match:
                continue
            quote, name = match.groups()
            where = f"program/{relative}:{number}"
            if quote == '"':
                target = program / name
                if not target.exists():
                    continue  # a file beside it that is no project header
                if layer_of(Path(name)) > layer:
                    faults.append(f"{where}: {a(layer)} file includes {name}, "
                                  f"which is {LAYERS[layer_of(Path(name))]}")
            elif layer in (0, 2) and name.startswith("wx/"):
                faults.append(f"{where}: {a(layer)} file includes the toolkit ({name})")
            elif layer == 0 and (name.startswith("pcre2") or SYSTEM_OF_OS.match(name)):
                faults.append(f"{where}: a core file includes <{name}>, which is not the standard library")
    for fault in faults:
        print(fault)
    print(f"{len(files)} files checked, {len(faults)} includes point up a layer")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
