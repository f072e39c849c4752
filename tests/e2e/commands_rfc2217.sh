#!/usr/bin/env bash
# PROGRAM and READ over RFC 2217 against vxnsim serving the pager on loopback.
. "$(dirname "$0")/commands_common.bash"

sim_pid=""
trap '[ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null; rm -rf "$work"' EXIT

case=rfc2217
stage 2
mkfifo "$work/sim.out"
"$bin/vxnsim" --rfc2217 127.0.0.1:0 "config=$pager" >"$work/sim.out" 2>"$work/sim.err" &
sim_pid=$!
exec 3<"$work/sim.out" # kept open while the simulator runs
read -r -t 10 line <&3 || { cat "$work/sim.err"; exit 1; }
port=$(echo "$line" | sed -n 's/.*serving 127.0.0.1:\([0-9]*\).*/\1/p')
com1="rfc2217://127.0.0.1:$port"

tool PROGRAM
expect_status 0
[ "$(hex "$pager" 0 1)" = "12" ] || fail "pager product type $(hex "$pager" 0 1), expected 12 (18)"
tool READ
expect_status 0
for item in 101 102 108 109 114 121; do
  [ "$(value_of "$station/DATA/OUTFILE.DAT" $item)" = "$(value_of "$station/DATA/INFILE.DAT" $item)" ] ||
    fail "item $item read as '$(value_of "$station/DATA/OUTFILE.DAT" $item)'"
done

finish
