#!/usr/bin/env bash
# Command mode refusals: values out of range (60), a product rule (62) and a
# forbidden option code (61) write nothing into the pager and log nothing; a
# silent pager gives 51, a missing optical interface 50, and a command word
# for a POS installation 10.
. "$(dirname "$0")/commands_common.bash"

# refused CASE CODE ITEM VALUE [ITEM VALUE]: PROGRAM with the values changed.
refused() {
  case=$1
  local code=$2
  shift 2
  stage 2
  while [ $# -ge 2 ]; do
    set_value "$station/DATA/INFILE.DAT" "$1" "$2"
    shift 2
  done
  tool PROGRAM
  expect_status "$code"
  [ ! -f "$pager" ] || fail "rows were written"
  [ "$(log_records)" -eq 0 ] || fail "the refusal was logged"
}

refused out-of-range 60 114 3000000
refused batch-number-rule 62 120 9
refused forbidden-option-code 61 109 25000.00000.00000.00000.00000 121 10

for command in READ PROGRAM RESET; do
  case="silent pager $command"
  stage 2
  com1=sim:noanswer
  tool $command
  expect_status 51
done

case="no optical interface"
stage 2
com1=sim:cts=off
tool READ
expect_status 50

case="POS installation"
stage 0
tool READ
expect_status 10
[ ! -f "$station/DATA/OUTFILE.DAT" ] || fail "an output data file was written"

finish
