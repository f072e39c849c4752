#!/usr/bin/env bash
# The hardware step of vxntool in command mode (RESET): no serial port gives
# exit code 50; a port served by pyserial's RFC 2217 server whose loopback
# answers RTS on CTS passes the step; the same port with CTS held off gives 50.
set -u
bin=$1
source_dir=$2
database=$(cd "$bin/.." && pwd)/database
server_script=$source_dir/tests/platform/pc/rfc2217_loop_server.py
work=$(mktemp -d)
server_pid=""
cleanup() { [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
failures=0
fail() { echo "FAIL [$case]: $*"; failures=$((failures + 1)); }

python=""
for candidate in /usr/bin/python3 python3; do
  if "$candidate" -c 'import serial.rfc2217' 2>/dev/null; then python=$candidate; break; fi
done
[ -n "$python" ] || { echo "python3 with the serial module is needed for the RFC 2217 server"; exit 1; }

# A DEVELOPMENT installation on C: with the sample database, logging off,
# display mode 0 and COM1.
station=$work/c/VXN48
mkdir -p "$station/DATABASE" "$station/DATAFILE" "$station/LOG" "$work/home"
cp "$bin/vxntool" "$station/"
cp "$database/DATA.DB" "$database/PROMPTS.DB" "$station/DATABASE/"
"$python" - "$station/CONFIG.VXN" <<'PY'
import sys
config = bytearray(271)
def put(offset, size, text): config[offset:offset + size] = text.encode().ljust(size, b'\0')
config[0] = 26  # marker
config[1] = 3   # DEVELOPMENT: command mode allowed
put(3, 80, 'C:\\VXN48\\DATABASE\\'); put(83, 80, 'C:\\VXN48\\DATAFILE\\'); put(163, 80, 'C:\\VXN48\\LOG\\')
put(243, 13, 'VXN48IN.DAT'); put(256, 13, 'VXN48OUT.DAT')
open(sys.argv[1], 'wb').write(config)
PY

# run CASE COM1: vxntool RESET with VXN_COM1 set to COM1 (unset when empty).
run() {
  case=$1
  local com1=(-u VXN_COM1)
  [ -n "$2" ] && com1=(VXN_COM1="$2")
  (cd "$work" && env -u VXN_COM2 -u VXN_LPT1 "${com1[@]}" HOME="$work/home" VXN_DRIVE_C="$work/c" \
    timeout 60 "$station/vxntool" RESET </dev/null >"$work/out" 2>&1)
  status=$?
}

# A line that cannot be opened is reported on standard error; the cases with a
# server must have reached it.
expect_line_opened() { ! grep -q VXN_COM1 "$work/out" || fail "line not opened: $(cat "$work/out")"; }

# start_server [--cts-off]: pyserial's RFC 2217 server for one connection; sets port.
start_server() {
  exec 3< <(exec "$python" "$server_script" "$@")
  server_pid=$!
  port=""
  read -r -t 20 port <&3 || true
}

# The server ends with its connection; one that was never reached is ended here.
stop_server() {
  kill "$server_pid" 2>/dev/null
  wait "$server_pid" 2>/dev/null
  server_pid=""
  exec 3<&-
}

run "no serial port" ""
[ "$status" -eq 50 ] || fail "exit code $status, expected 50: $(cat "$work/out")"

# The step passes: the run goes on to the pager exchange. The loopback sends
# the station's own request frames back, which are no reply, so every attempt
# goes unanswered and the run ends with 51 (pager not responding).
start_server
case="interface answers RTS on CTS"
if [ -z "$port" ]; then
  fail "the RFC 2217 server did not start"
else
  run "$case" "rfc2217://127.0.0.1:$port"
  [ "$status" -eq 51 ] || fail "exit code $status, expected 51 (past the hardware step): $(cat "$work/out")"
  expect_line_opened
fi
stop_server

start_server --cts-off
case="CTS stuck off"
if [ -z "$port" ]; then
  fail "the RFC 2217 server did not start"
else
  run "$case" "rfc2217://127.0.0.1:$port"
  [ "$status" -eq 50 ] || fail "exit code $status, expected 50: $(cat "$work/out")"
  expect_line_opened
fi
stop_server

[ "$failures" -eq 0 ] || exit 1
echo "ok"
