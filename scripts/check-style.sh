#!/usr/bin/env bash
# The house style: the sources as clang-format (.clang-format) writes them, and
# no clang-tidy (.clang-tidy) finding in the sources a build compiles.
#   check-style.sh BUILD_DIR [JOBS]   (BUILD_DIR has compile_commands.json)
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:?usage: check-style.sh BUILD_DIR [JOBS]}" && pwd) || exit 1
jobs=${2:-$(nproc)}
cd "$top" || exit 1
status=0

folders=()
for folder in core database dataset comms files ui program platform install data/install tools tests; do
  [ -d "$folder" ] && folders+=("$folder")
done
mapfile -t sources < <(find "${folders[@]}" -type f \( -name '*.cpp' -o -name '*.h' \) | sort)
if ! clang-format --dry-run -Werror "${sources[@]}" 2>"$build/clang-format.log"; then
  grep -oE '^[^:]+:[0-9]+:[0-9]+: error' "$build/clang-format.log" | cut -d: -f1 | uniq -c |
    awk '{ print $2 ": " $1 " place(s) not formatted" }'
  echo "clang-format: 'clang-format -i FILE' formats a file (details in $build/clang-format.log)"
  status=1
fi

# The system's own sources in the compile database, the installation
# medium's tool included (tools and tests are left out to keep the check quick).
python3 - "$build/compile_commands.json" "$top" >"$build/tidy-files" <<'EOF' || exit 1
import json, os, sys
top = sys.argv[2] + os.sep
system = ("core", "database", "dataset", "comms", "files", "ui", "program", "platform", "install", "data/install")
folders = tuple(top + folder + "/" for folder in system)
for entry in sorted({e["file"] for e in json.load(open(sys.argv[1]))}):
    if entry.startswith(folders):
        print(entry)
EOF
if ! xargs -P "$jobs" -n 1 clang-tidy -p "$build" --quiet <"$build/tidy-files" 2> >(grep -v " warnings\? generated\.$" >&2); then
  echo "clang-tidy: findings above"
  status=1
fi
exit $status
