# Sourced by the scripts that run the interactive station on a terminal, with
# bin (the build's bin directory) and src (the source tree) set: a work
# directory with a DEVELOPMENT installation on C: (the sample database, the
# sample data file as INFILE.DAT, the help file, logging on), a private tmux server and the
# steps' helpers. The station's pane is "station".
database=$(cd "$bin/.." && pwd)/database
work=$(mktemp -d)
source "$(dirname "${BASH_SOURCE[0]}")/terminal_common.bash"
cleanup() { tmux_ kill-server 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
failures=0
fail() { echo "FAIL [$step]: $*"; failures=$((failures + 1)); }

station=$work/c/VXN48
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
# The settings of every run; a run adds VXN_COM1 and the others it needs.
station_env=(env -u VXN_COM1 -u VXN_COM2 -u VXN_LPT1 -u VXN_DIAGNOSTICS HOME="$work/home" VXN_DRIVE_C="$work/c")
# The image of the simulated pager (sim:config=$pager, or vxnsim config=$pager).
pager=$work/pager.bin

screen_text() { pane_text station; }
# wait_for TEXT [SECONDS]: the pane shows TEXT within 5 seconds unless told.
wait_for() { pane_shows station "$1" "${2:-5}"; }
# expect TEXT [SECONDS]: the pane shows the text in time, or the step fails.
expect() { wait_for "$@" || fail "no \"$1\" on the screen: $(screen_text)"; }
keys() { tmux_ send-keys -t station "$@"; }
# expect_gone TEXT: the pane stops showing TEXT within 5 seconds, or the step fails.
expect_gone() {
  for _ in $(seq 100); do
    screen_text | grep -qF -- "$1" || return 0
    sleep 0.05
  done
  fail "\"$1\" stays on the screen: $(screen_text)"
}

# start_station SETTING...: vxntool interactive in an 80 x 25 pane with the
# settings added; its standard error goes to $work/stderr, its exit status to
# $work/status.
start_station() {
  tmux_ kill-session -t station 2>/dev/null
  rm -f "$work/status"
  tmux_ new-session -d -s station -x 80 -y 25 "${station_env[@]}" LC_ALL=C.UTF-8 "$@" \
    sh -c '"$1/c/VXN48/vxntool" 2>"$1/stderr"; echo $? >"$1/status"' sh "$work"
}

# expect_exit CODE: vxntool ends within 5 seconds with the exit code.
expect_exit() {
  for _ in $(seq 100); do
    [ -s "$work/status" ] && break
    sleep 0.05
  done
  if [ -s "$work/status" ]; then
    [ "$(cat "$work/status")" = "$1" ] || fail "exit code $(cat "$work/status"), expected $1"
  else
    fail "vxntool did not end: $(screen_text)"
  fi
}

# program_pager: the simulated pager programmed from the data file in command
# mode, as a pager to read; the log emptied again.
program_pager() {
  step="pager programmed in command mode"
  (cd "$work" && "${station_env[@]}" VXN_COM1="sim:config=$pager" timeout 60 "$station/vxntool" PROGRAM \
    </dev/null >"$work/out" 2>&1) || fail "exit code $?: $(cat "$work/out")"
  rm -f "$station/LOG/VXN48.LOG"
}

# pass_startup: the start-up screen, then SPACE to the edit screen.
pass_startup() {
  step="start-up screen"
  expect "Press SPACE to continue"
  keys Space
  expect "Edit page 1"
}

finish() {
  [ "$failures" -eq 0 ] || exit 1
  echo "ok"
}
