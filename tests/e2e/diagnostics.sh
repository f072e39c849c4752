#!/usr/bin/env bash
# VXN_DIAGNOSTICS: command mode tells on standard error what went wrong, in
# the station's words, and the exit code with its name; unset, it says nothing.
. "$(dirname "$0")/commands_common.bash"

# run EXPECTED_STATUS ARGS...: the command with and without diagnostics; the
# lines of the diagnostic run in $said.
run() {
  local expected=$1
  shift
  tool "$@"
  expect_status "$expected"
  [ -s "$work/out" ] && fail "output without VXN_DIAGNOSTICS: $(cat "$work/out")"
  said=$(cd "$work" && VXN_DIAGNOSTICS=1 HOME="$work" VXN_DRIVE_C="$work/drive_c" VXN_COM1="$com1" \
    "$station/vxntool" "$@" </dev/null 2>&1 >/dev/null)
  status=$?
  expect_status "$expected"
}

case=range-error
stage 3
set_value "$station/DATA/INFILE.DAT" 120 300
run 60 PROGRAM
expected="vxntool: item 120: Batch number must be between 0 and 15 (value 300)
vxntool: Batch number is out of its limits
vxntool: exit code 60 RANGE_CHECK_FAILURE"
[ "$said" = "$expected" ] || fail "said: $said"

case=no-interface
stage 3
com1=sim:cts=off
run 50 READ
expected="vxntool: COM1 (VXN_COM1 sim:cts=off): optical interface not found: RTS dropped and raised, CTS did not follow
vxntool: exit code 50 OPTICAL_IF_NOT_FOUND"
[ "$said" = "$expected" ] || fail "said: $said"

finish
