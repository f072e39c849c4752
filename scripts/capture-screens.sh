#!/usr/bin/env bash
# Captures the screens of the user guide from the running station: a fresh
# DEVELOPMENT station on the sample database with the simulated pager on
# COM1 runs under tmux in an 80 x 25 terminal, the worked example of the
# guide is typed into it, and each screen replaces the text between its
# markers in docs/user-guide.md:
#
#   <!-- screen NAME -->  ...  <!-- /screen -->
#
#   scripts/capture-screens.sh [BUILD_DIR]     (default: build)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
bin=$build/bin
guide=$top/docs/user-guide.md
source "$top/tests/e2e/terminal_common.bash"

work=$(mktemp -d)
cleanup() { tmux_ kill-server 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT

station=$work/drive_c/VXN48
mkdir -p "$station/DATABASE" "$station/DATA" "$station/LOG" "$work/screens"
cp "$bin/vxntool" "$station/"
cp "$build/database/DATA.DB" "$build/database/PROMPTS.DB" "$build/database/VXNHELP.HLP" "$station/DATABASE/"
cp "$top/data/samples/INFILE.DAT" "$station/DATA/INFILE.DAT"
python3 - "$station/CONFIG.VXN" <<'PY'
import sys
def text(value, size): return value.encode().ljust(size, b'\0')
# DEVELOPMENT, logging on, the three directories, the data file names, display 0, COM1.
config = bytes([0x1A, 3, 1]) + text('C:\\VXN48\\DATABASE\\', 80) + text('C:\\VXN48\\DATA\\', 80) \
    + text('C:\\VXN48\\LOG\\', 80) + text('INFILE.DAT', 13) + text('OUTFILE.DAT', 13) + bytes([0, 0])
open(sys.argv[1], 'wb').write(config)
PY
environment=(HOME="$work" VXN_DRIVE_C="$work/drive_c" VXN_COM1="sim:config=$work/pager.bin,prompts=$work/prompts.bin")

# The pager starts programmed from the sample data file, so that reading it
# shows real values.
(cd "$station" && env "${environment[@]}" ./vxntool PROGRAM </dev/null >/dev/null 2>&1) ||
  { echo "programming the simulated pager from the sample data file failed"; exit 1; }

screen() { pane_text station; }
keys() { tmux_ send-keys -t station "$@"; }
# wait_for TEXT: the screen shows TEXT within 10 s, or the run ends.
wait_for() {
  pane_shows station "$1" && return 0
  echo "The station never showed: $1"
  screen
  exit 1
}
capture() { screen >"$work/screens/$1"; }

tmux_ new-session -d -s station -x 80 -y 25 \
  "cd '$station' && env ${environment[*]} ./vxntool; sleep 60"

wait_for "Press SPACE to continue"
capture startup
keys Space
wait_for "Edit page 1"
capture edit
keys F4
wait_for "View page 1"
capture view
keys F7
wait_for "Edit page 1"
keys Down
keys -l 4711
keys Down
capture edited
keys F6
wait_for "Pager programmed"
capture programmed
keys F9
wait_for "Activity log"
capture log
keys Escape
wait_for "Edit page 1"
keys F10

python3 - "$guide" "$work/screens" <<'PY'
import os, re, sys
guide, screens = sys.argv[1], sys.argv[2]
text = open(guide).read()
def replace(match):
    name = match.group(1)
    path = os.path.join(screens, name)
    if not os.path.exists(path):
        sys.exit(f"no capture named {name}")
    shown = open(path).read().rstrip('\n').split('\n')
    shown = '\n'.join(line.rstrip() for line in shown)
    return f"<!-- screen {name} -->\n```text\n{shown}\n```\n<!-- /screen -->"
text = re.sub(r"<!-- screen (\S+) -->.*?<!-- /screen -->", replace, text, flags=re.S)
open(guide, 'w').write(text)
PY
echo "Screens written into docs/user-guide.md"
