#!/usr/bin/env bash
# The station at work on a terminal, in a private tmux server: a pager
# programmed beforehand in command mode is read interactively (F4), shown on
# the view screen, copied for editing (F7); a new serial number is typed on
# the edit screen and programmed (F6); the pager's image holds it, the log
# window shows the new record (F9), and F10 ends the run with exit code 0.
set -u
bin=$1
src=$2
database=$(cd "$bin/.." && pwd)/database
work=$(mktemp -d)
source "$(dirname "$0")/terminal_common.bash"
cleanup() { tmux_ kill-server 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
failures=0
fail() { echo "FAIL [$step]: $*"; failures=$((failures + 1)); }

# A DEVELOPMENT installation on C: with the sample database, logging on.
station=$work/c/VXN48
pager=$work/pager.bin
mkdir -p "$station/DATABASE" "$station/DATA" "$station/LOG" "$work/home"
cp "$bin/vxntool" "$station/"
cp "$database/DATA.DB" "$database/PROMPTS.DB" "$station/DATABASE/"
cp "$src/data/samples/INFILE.DAT" "$station/DATA/INFILE.DAT"
python3 - "$station/CONFIG.VXN" <<'PY'
import sys
config = bytearray(271)
def put(offset, size, text): config[offset:offset + size] = text.encode().ljust(size, b'\0')
config[0] = 26  # marker
config[1] = 3   # DEVELOPMENT
config[2] = 1   # logging on
put(3, 80, 'C:\\VXN48\\DATABASE\\'); put(83, 80, 'C:\\VXN48\\DATA\\'); put(163, 80, 'C:\\VXN48\\LOG\\')
put(243, 13, 'INFILE.DAT'); put(256, 13, 'OUTFILE.DAT')
open(sys.argv[1], 'wb').write(config)
PY
station_env=(env -u VXN_COM2 -u VXN_LPT1 VXN_COM1="sim:config=$pager" HOME="$work/home" VXN_DRIVE_C="$work/c")
hex() { xxd -p -s "$1" -l "$2" "$pager" | tr -d '\n'; }

step="pager programmed in command mode"
(cd "$work" && "${station_env[@]}" timeout 60 "$station/vxntool" PROGRAM </dev/null >"$work/out" 2>&1) ||
  fail "exit code $?: $(cat "$work/out")"
rm -f "$station/LOG/VXN48.LOG"

screen_text() { pane_text station; }
# wait_for TEXT [SECONDS]: the pane shows TEXT within 5 seconds unless told.
wait_for() { pane_shows station "$1" "${2:-5}"; }
# expect TEXT [SECONDS]: the pane shows the text in time, or the step fails.
expect() { wait_for "$@" || fail "no \"$1\" on the screen: $(screen_text)"; }
keys() { tmux_ send-keys -t station "$@"; }

tmux_ new-session -d -s station -x 80 -y 25 \
  "${station_env[@]}" LC_ALL=C.UTF-8 sh -c '"$1/c/VXN48/vxntool"; echo $? >"$1/status"' sh "$work"

step="start-up screen"
expect "Press SPACE to continue"
expect "DEVELOPMENT"
keys Space

step="main window"
expect "Edit page 1"
expect "VXN48 Pager Programmer 2.21"

step="read"
keys F4
expect "Pager read" 30
step="view screen"
expect "View page 1"
expect "123456"

step="copy"
keys F7
expect "Edit page 1"

step="edit"
keys Down 654321 Down
step="program"
keys F6
expect "Pager programmed" 30
[ "$(hex 1 3)" = "f1fb09" ] || fail "serial number bytes $(hex 1 3), expected f1fb09 (654321)"

step="log window"
keys F9
expect "6/5/4321"
keys Escape

step="exit"
keys F10
for _ in $(seq 100); do
  [ -s "$work/status" ] && break
  sleep 0.05
done
if [ -s "$work/status" ]; then
  [ "$(cat "$work/status")" = 0 ] || fail "exit code $(cat "$work/status"), expected 0"
else
  fail "vxntool did not end: $(screen_text)"
fi

[ "$failures" -eq 0 ] || exit 1
echo "ok"
