#!/usr/bin/env bash
# A pager behind a distant RFC 2217 server: with 75 ms each way (a round trip
# longer than the interface's 100 ms to answer a change of RTS), READ works,
# and an interface whose CTS does not follow RTS is still not found; with
# 600 ms each way the server is too slow, and the station says so.
. "$(dirname "$0")/commands_common.bash"
. "$(dirname "$0")/delaying_proxy.bash"

case=distance
stage 2
start_distant_pager 0
distant_tool PROGRAM
expect_status 0
stop_distant_pager

start_distant_pager 75
distant_tool READ
expect_status 0
[ "$status" -eq 0 ] || cat "$work/out"
for item in 101 102 108 109 114 121; do
  [ "$(value_of "$station/DATA/OUTFILE.DAT" $item)" = "$(value_of "$station/DATA/INFILE.DAT" $item)" ] ||
    fail "item $item read as '$(value_of "$station/DATA/OUTFILE.DAT" $item)'"
done
stop_distant_pager

# The detection's early end over a distant line still refuses an interface
# whose CTS does not follow RTS.
for cts in on off; do
  case="distant CTS stuck $cts"
  start_distant_pager 75 "cts=$cts"
  VXN_DIAGNOSTICS=1 distant_tool READ
  expect_status 50
  grep -q "optical interface not found: RTS dropped and raised, CTS did not follow" "$work/out" || fail "no word of the interface: $(cat "$work/out")"
  stop_distant_pager
done

case=too-slow
start_distant_pager 600
distant_tool READ
expect_status 50
grep -q "the server is too slow: a round trip of 1[0-9][0-9][0-9] ms (at most 1000 ms)" "$work/out" ||
  fail "no word of the slow server: $(cat "$work/out")"
stop_distant_pager
finish
