#!/usr/bin/env bash
# Checks the layering: a folder includes only from itself and the folders
# below it in the stack; install/ only from platform/ and itself. Lists each
# climbing include as file:line and fails if there is one. tools/, tests/,
# other folders and system includes are not checked.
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
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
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


findings = 0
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
            with open(os.path.join(root, source), encoding="utf-8", errors="replace") as text:
                for number, line in enumerate(text, 1):
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    target = target_of(source, match.group(1))
                    message = problem(source_folder, folder_of(target))
                    if message:
                        print(f"{source}:{number}: {message} ({target})")
                        findings += 1
if findings:
    print(f"{findings} climbing include(s)", file=sys.stderr)
sys.exit(1 if findings else 0)
EOF
