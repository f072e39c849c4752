#!/usr/bin/env bash
# The station at work on a terminal, in a private tmux server: a pager
# programmed beforehand in command mode is read interactively (F4), shown on
# the view screen, copied for editing (F7); the help window opens (F1); a new
# serial number is typed on the edit screen and programmed (F6); the pager's
# image holds it, the log window shows the new record (F9) and the EEPROM
# window its bytes (Alt-F8); numbers the fields cannot hold get the range
# error dialog; the parameters are printed into a file (F5), saved (Shift-F5)
# and loaded back (Shift-F7) over a change; F10 ends the run with exit code 0.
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
cp "$database/DATA.DB" "$database/PROMPTS.DB" "$database/VXNHELP.HLP" "$station/DATABASE/"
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
printout=$work/printout.txt
station_env=(env -u VXN_COM2 VXN_LPT1="$printout" VXN_COM1="sim:config=$pager" HOME="$work/home" VXN_DRIVE_C="$work/c")
hex() { xxd -p -s "$1" -l "$2" "$pager" | tr -d '\n'; }

step="pager programmed in command mode"
(cd "$work" && "${station_env[@]}" timeout 60 "$station/vxntool" PROGRAM </dev/null >"$work/out" 2>&1) ||
  fail "exit code $?: $(cat "$work/out")"
rm -f "$station/LOG/VXN48.LOG" "$station/DATA/INFILE.DAT"

screen_text() { pane_text station; }
# wait_for TEXT [SECONDS]: the pane shows TEXT within 5 seconds unless told.
wait_for() { pane_shows station "$1" "${2:-5}"; }
# expect TEXT [SECONDS]: the pane shows the text in time, or the step fails.
expect() { wait_for "$@" || fail "no \"$1\" on the screen: $(screen_text)"; }
keys() { tmux_ send-keys -t station "$@"; }
# gone TEXT: the pane no longer shows TEXT within 5 seconds, or the step fails.
gone() {
  for _ in $(seq 100); do
    screen_text | grep -qF -- "$1" || return 0
    sleep 0.05
  done
  fail "\"$1\" still on the screen: $(screen_text)"
}
# close TEXT: Esc closes the window showing TEXT (gone before the next key,
# so that the key does not come with the Esc).
close() { keys Escape; gone "$1"; }
# file_shows FILE TEXT: the file holds TEXT within 10 seconds (polled as the pane is).
file_shows() {
  for _ in $(seq 200); do
    grep -qF -- "$2" "$1" 2>/dev/null && return 0
    sleep 0.05
  done
  return 1
}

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

step="help window"
keys F1
expect "EDIT SCREEN"
close "EDIT SCREEN"

step="edit"
keys Down 654321 Down
step="program"
keys F6
expect "Pager programmed" 30
[ "$(hex 1 3)" = "f1fb09" ] || fail "serial number bytes $(hex 1 3), expected f1fb09 (654321)"

step="log window"
keys F9
expect "6/5/4321"
close "6/5/4321"

step="EEPROM window"
keys M-F8
expect "F1 FB 09"
close "F1 FB 09"

step="range errors" # the cursor is on the build id
keys 70000 Down
expect "Build id must be between 0 and 255"
close "Build id must be"
keys Up
keys -- -5 Down
expect "Serial number must be between 0 and"
close "Serial number must be"
expect "654321"

step="print" # keys typed while it runs would be dropped: it ends first
keys F5
file_shows "$printout" "Decoder Diffusion" || fail "the printout is not complete: $(cat -v "$printout" 2>&1)"
grep -q "Serial Number  *654321" "$printout" || fail "the printout lacks the serial number: $(cat -v "$printout")"
gone "Printing edited parameters"

step="save"
keys S-F5
expect "File name"
keys SAVED Enter
expect "Data file written"

step="load" # over a serial number changed after the save
keys 111111 Down
expect "111111"
keys S-F7
expect "SAVED"
keys Enter
expect "Data file read"
expect "654321"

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
