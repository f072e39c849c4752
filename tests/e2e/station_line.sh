#!/usr/bin/env bash
# A failed line as the operator meets it on a terminal: a missing device's
# reason is on the start-up screen and in the error of a read, never under
# the screen on standard error, and an Esc typed while the read runs does not
# close that error unseen; an RFC 2217 server started after the station is
# found by choosing the port again (Shift-F2, Enter), and F4 then reads.
set -u
bin=$1
src=$2
source "$(dirname "$0")/station_common.bash"
sim_pid=""
trap '[ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null; cleanup' EXIT

program_pager

step="missing device on the start-up screen"
start_station VXN_COM1=/nonexistent/ttyUSB9
expect "Optical interface not found"
expect "VXN_COM1=/nonexistent/ttyUSB9: No such file or directory"
pass_startup

step="missing device in the error of a read"
keys F4
expect "Reading"
keys Escape # typed ahead: not for the error to come
expect "Pager read failed" 30
expect "(VXN_COM1=/nonexistent/ttyUSB9:" # the dialog wraps the rest
keys Escape
expect_gone "Pager read failed"
keys F10
expect_exit 51 # the pager not responding, as recorded by the read
[ -s "$work/stderr" ] && fail "written under the screen: $(cat "$work/stderr")"

step="server started after the station"
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
start_station VXN_COM1="rfc2217://127.0.0.1:$port" VXN_DIAGNOSTICS=1
expect "VXN_COM1=rfc2217://127.0.0.1:$port: Connection refused"
pass_startup
"$bin/vxnsim" --rfc2217 "127.0.0.1:$port" "config=$pager" >"$work/sim.out" 2>&1 &
sim_pid=$!
for _ in $(seq 100); do
  grep -q serving "$work/sim.out" && break
  sleep 0.05
done
keys S-F2
expect "COM1"
keys Enter
# F4 once the port choice is done (keys typed while it works are dropped).
for _ in $(seq 20); do
  keys F4
  wait_for "Reading" 1 && break
done
expect "Pager read" 30
expect "View page 1"
grep -q "Connection refused" "$work/stderr" || fail "not on standard error with VXN_DIAGNOSTICS: $(cat "$work/stderr")"
keys F10
expect_exit 0
finish
