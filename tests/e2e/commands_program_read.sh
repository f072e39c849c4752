#!/usr/bin/env bash
# Command mode against the simulated pager: PROGRAM from the sample data file
# writes the pager and appends one log record; READ then writes the output
# data file with the values programmed and leaves the pager as it was.
. "$(dirname "$0")/commands_common.bash"

case=program
stage 2
tool PROGRAM
expect_status 0
[ -f "$pager" ] || fail "nothing written into the pager"
[ "$(hex "$pager" 0 1)" = "12" ] || fail "pager product type $(hex "$pager" 0 1), expected 12 (18)"
[ "$(log_records)" -eq 1 ] || fail "$(log_records) log records, expected 1"

case=read
programmed=$(hex "$pager" 0 64)
tool READ
expect_status 0
out=$station/DATA/OUTFILE.DAT
in=$station/DATA/INFILE.DAT
if [ ! -f "$out" ]; then
  fail "no output data file"
else
  # Line by line: every item comes back as programmed, except the build id
  # (103), which the pager keeps as its own (an erased pager's 255).
  lines() { sed -e 's/\r$//' -e 's/ *$//' "$1"; }
  diff <(lines "$in" | sed 's/^\(103 .\{34\} \)[0-9]*/\1255/') <(lines "$out") >"$work/diff" ||
    fail "the output data file is not the input as programmed: $(cat "$work/diff")"
  [ "$(wc -l <"$out")" -eq 21 ] || fail "$(wc -l <"$out") lines in the output data file"
fi
[ "$(hex "$pager" 0 64)" = "$programmed" ] || fail "READ changed the pager"
[ "$(log_records)" -eq 1 ] || fail "READ was logged"

case=read-again
cp "$out" "$work/first.dat"
tool READ
expect_status 0
cmp -s "$out" "$work/first.dat" || fail "a second READ gives another output file"

case=read-only-output
chmod a-w "$out"
tool READ
expect_status 26
cmp -s "$out" "$work/first.dat" || fail "the read-only output file changed"
chmod u+w "$out"

finish
