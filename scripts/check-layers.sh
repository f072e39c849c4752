#!/usr/bin/env bash
# Checks the layering: a folder includes only from itself and the folders
# below it in the stack; install/ only from platform/ and itself; inside
# comms/ a module (a header and the sources that include it first) includes
# only from its own floor and the floors below, and no modules include each
# other in a circle; outside platform/ only standard C and C++ headers come in
# angle brackets. Lists each finding as file:line and fails if there is one.
# tools/, tests/ and other folders are not checked.
#   check-layers.sh [ROOT]   (default: the source tree this script is in)
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
exec python3 - "$root" <<'EOF'
import os
import re
import sys

# The stack, from the bottom.
STACK = ["platform/host", "platform/pc", "platform/bios", "platform/dos", "platform/kit",
         "core", "database", "dataset", "comms", "files", "ui", "program"]
RANK = {folder: rank for rank, folder in enumerate(STACK)}
# The floors of comms/, from the bottom; each module is named by its header.
COMMS_FLOORS = [
    ("hardware", ["SerialPortRegisters", "TickClock", "SerialPort", "Printer", "Hardware"]),
    ("link", ["LinkFrame", "LinkRequests", "LineFault", "Link"]),
    ("status", ["StatusReports", "PagerMask"]),
    ("rows and prompts", ["PagerStates", "EEPROMImage", "PagerReads", "PromptProgramming"]),
    ("guard", ["PagerGuard"]),
    ("operations", ["PagerOperations"]),
    ("dispatch", ["PagerAccess"]),
]
FLOOR = {module: rank for rank, (_, modules) in enumerate(COMMS_FLOORS) for module in modules}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SYSTEM_INCLUDE = re.compile(r'^\s*#\s*include\s*<([^>]+)>')
# The C headers of the standard; C++ headers have no extension.
STANDARD_C = {"assert.h", "ctype.h", "errno.h", "float.h", "inttypes.h", "limits.h", "locale.h", "math.h",
              "setjmp.h", "signal.h", "stdarg.h", "stdbool.h", "stddef.h", "stdint.h", "stdio.h", "stdlib.h",
              "string.h", "time.h", "wchar.h", "wctype.h"}
root = os.path.abspath(sys.argv[1])


def folder_of(path):
    """The checked folder a root-relative path lies in, or None."""
    parts = path.split("/")
    if len(parts) > 2 and "/".join(parts[:2]) in RANK:
        return "/".join(parts[:2])
    if len(parts) > 1 and (parts[0] in RANK or parts[0] == "install"):
        return parts[0]
    return None


def target_of(source, name):
    """The root-relative path an include names: beside the including file if it is there, else from the root."""
    beside = os.path.normpath(os.path.join(root, os.path.dirname(source), name))
    if os.path.exists(beside):
        return os.path.relpath(beside, root)
    return os.path.normpath(name)


def problem(source_folder, target_folder):
    if target_folder is None or target_folder == source_folder:
        return None
    if source_folder == "install":
        return None if target_folder.startswith("platform/") else f"install includes {target_folder}"
    if target_folder == "install":
        return f"{source_folder} includes install"
    if RANK[target_folder] > RANK[source_folder]:
        return f"{source_folder} includes higher folder {target_folder}"
    return None


def module_of(source, first_include):
    """The comms/ module a file belongs to: a source to the header it includes first."""
    if source.endswith(".cpp") and first_include and first_include.startswith("comms/"):
        return os.path.splitext(os.path.basename(first_include))[0]
    return os.path.splitext(os.path.basename(source))[0]


def floor_problem(source_module, target_module):
    if target_module == source_module or source_module not in FLOOR or target_module not in FLOOR:
        return None
    if FLOOR[target_module] > FLOOR[source_module]:
        return (f"comms floor {COMMS_FLOORS[FLOOR[source_module]][0]} includes higher floor "
                f"{COMMS_FLOORS[FLOOR[target_module]][0]}")
    return None


def circles(edges):
    """Each circle of modules including each other, once, from its least module."""
    found = set()

    def walk(path):
        for target in sorted(edges.get(path[-1], ())):
            if target == path[0]:
                found.add(tuple(path))
            elif target not in path and target > path[0]:
                walk(path + [target])

    for module in sorted(edges):
        walk([module])
    return sorted(found)


findings = 0
comms_edges = {}
comms_files = []  # (source, module, [(line, target)])
for top in sorted({folder.split("/")[0] for folder in RANK} | {"install"}):
    for directory, subdirectories, files in os.walk(os.path.join(root, top)):
        subdirectories.sort()
        for name in sorted(files):
            if not name.endswith((".c", ".cpp", ".h", ".hpp")):
                continue
            source = os.path.relpath(os.path.join(directory, name), root)
            source_folder = folder_of(source)
            if source_folder is None:
                continue
            comms_includes = []
            first = None  # the first quoted include
            with open(os.path.join(root, source), encoding="utf-8", errors="replace") as text:
                for number, line in enumerate(text, 1):
                    system = SYSTEM_INCLUDE.match(line)
                    if system and not source_folder.startswith("platform/"):
                        name = system.group(1)
                        if "." in name or "/" in name:
                            if name not in STANDARD_C:
                                print(f"{source}:{number}: host header outside platform (<{name}>)")
                                findings += 1
                        continue
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    target = target_of(source, match.group(1))
                    first = first or target
                    if source_folder == "comms" and folder_of(target) == "comms":
                        comms_includes.append((number, target))
                    message = problem(source_folder, folder_of(target))
                    if message:
                        print(f"{source}:{number}: {message} ({target})")
                        findings += 1
            if source_folder == "comms":
                comms_files.append((source, module_of(source, first), comms_includes))
for source, module, includes in comms_files:
    if module not in FLOOR:
        print(f"{source}:1: comms module {module} has no floor")
        findings += 1
    for number, target in includes:
        target_module = module_of(target, None)
        if target_module != module:
            comms_edges.setdefault(module, set()).add(target_module)
        message = floor_problem(module, target_module)
        if message:
            print(f"{source}:{number}: {message} ({target})")
            findings += 1
for circle in circles(comms_edges):
    print(f"comms: modules include each other: {' -> '.join(circle + (circle[0],))}")
    findings += 1
if findings:
    print(f"{findings} layering finding(s)", file=sys.stderr)
sys.exit(1 if findings else 0)
EOF
