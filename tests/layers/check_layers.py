#!/usr/bin/env python3
"""Checks that the library's folders point only down.

Each folder under program/ is one tier: core (the standard library only),
platform, the stages (setup, scanning, log), window. Every
`#include "..."` must name a file of its own tier or of a tier below it, and
the stages include each other only in their order. Inside scanning,
two floors are tiers of their own under it: scanning/bytes includes only core,
and scanning/matching only bytes, core and setup. The toolkit is
included only in window/ and in the platform's toolkit files (a platform
service whose implementation includes the toolkit), and those are included
only from window/. Core files include neither the regex engine nor the
operating system. Prints each offending line as FILE:LINE and fails; prints
one summary line either way.
"""
import re
import sys
from pathlib import Path

# The folders from the bottom up; the stages are one tier, in this order.
FOLDERS = ["core", "platform", "setup", "scanning", "log", "window"]
TIER = {"core": 0, "platform": 1, "setup": 2, "scanning": 2, "log": 2, "window": 3}
TIERS = ["core", "platform", "stage", "window"]
# The floors under scanning, each with the folders it may include.
FLOORS = {
    "scanning/bytes": {"core", "scanning/bytes"},
    "scanning/matching": {"core", "setup", "scanning/bytes", "scanning/matching"},
}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SYSTEM_OF_OS = re.compile(r"^(windows\.h|shellapi\.h|unistd\.h|fcntl\.h|dirent\.h|iconv\.h|spawn\.h|langinfo\.h|"
                          r"locale\.h|sys/.*|gtk/.*)$")


def includes(path: Path):
    for number, text in enumerate(path.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
        match = INCLUDE.match(text)
        if match:
            yield number, match.group(1), match.group(2)


def toolkit_headers(program: Path) -> set:
    """The platform's headers whose implementation, on some system, includes the toolkit."""
    found = set()
    for source in (program / "platform").glob("*.cpp"):
        if any(quote == "<" and name.startswith("wx/") for _, quote, name in includes(source)):
            found.add("platform/" + source.stem.split("_")[0] + ".h")
    return found


def folder_of(parts) -> str:
    """The tier folder of a path inside program/: a floor of scanning, or its first folder."""
    if len(parts) > 2 and "/".join(parts[:2]) in FLOORS:
        return "/".join(parts[:2])
    return parts[0]


def a(tier: int) -> str:
    return ("an " if TIERS[tier][0] in "aeiou" else "a ") + TIERS[tier]


def main() -> int:
    program = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parents[2] / "program")
    faults = []
    toolkit = toolkit_headers(program)
    files = sorted(p for p in program.rglob("*") if p.suffix in (".h", ".cpp"))
    for path in files:
        relative = path.relative_to(program)
        folder = folder_of(relative.parts)
        if folder in FLOORS:
            for number, quote, name in includes(path):
                if quote == '"' and (program / name).exists() and folder_of(Path(name).parts) not in FLOORS[folder]:
                    faults.append(f"program/{relative}:{number}: {folder}/ includes {name}, which is above it")
                elif quote == "<" and (name.startswith("wx/") or SYSTEM_OF_OS.match(name)):
                    faults.append(f"program/{relative}:{number}: {folder}/ includes <{name}>, "
                                  "which is neither the standard library nor a regex engine")
            continue
        if folder not in TIER:
            faults.append(f"program/{relative}: a folder that is no tier ({folder})")
            continue
        tier = TIER[folder]
        for number, quote, name in includes(path):
            where = f"program/{relative}:{number}"
            if quote == '"':
                if not (program / name).exists():
                    continue  # a file beside it that is no project header
                target = folder_of(Path(name).parts).split("/")[0]
                if TIER.get(target, 0) > tier or (TIER.get(target) == tier == 2 and
                                                  FOLDERS.index(target) > FOLDERS.index(folder)):
                    faults.append(f"{where}: {folder}/ includes {name}, which is above it")
                elif name in toolkit and folder not in ("window", "platform"):
                    faults.append(f"{where}: {folder}/ includes {name}, a platform service of the toolkit's")
            elif name.startswith("wx/") and folder not in ("window", "platform"):
                faults.append(f"{where}: {a(tier)} file includes the toolkit ({name})")
            elif name.startswith("wx/") and folder == "platform" and relative.suffix == ".h":
                faults.append(f"{where}: a platform header includes the toolkit ({name})")
            elif tier == 0 and (name.startswith("pcre2") or SYSTEM_OF_OS.match(name)):
                faults.append(f"{where}: a core file includes <{name}>, which is not the standard library")
    for fault in faults:
        print(fault)
    print(f"{len(files)} files checked, {len(faults)} includes point up or reach the toolkit from below")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
