#!/usr/bin/env bash
# Command mode RDVERIFY and RESET on a programmed pager: the pager agrees with
# its data file (0) and not with a changed one (70); RESET writes the output
# data file and leaves the pager's bytes as they were.
. "$(dirname "$0")/commands_common.bash"

case=program
stage 2
tool PROGRAM
expect_status 0
programmed=$(hex "$pager" 0 64)

case=verify
tool RDVERIFY
expect_status 0

case="verify a changed item"
cp "$station/DATA/INFILE.DAT" "$work/programmed.dat"
set_value "$station/DATA/INFILE.DAT" 102 654321
tool RDVERIFY
expect_status 70
cp "$work/programmed.dat" "$station/DATA/INFILE.DAT"

case=reset
tool RESET
expect_status 0
[ "$(hex "$pager" 0 64)" = "$programmed" ] || fail "the pager's bytes changed"
[ "$(value_of "$station/DATA/OUTFILE.DAT" 102)" = "123456" ] || fail "no output data file of the pager"
[ "$(log_records)" -eq 1 ] || fail "RESET was logged"

case="verify after reset"
tool RDVERIFY
expect_status 0

finish
