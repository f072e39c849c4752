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
source "$(dirname "$0")/station_common.bash"
printout=$work/printout.txt
station_env+=(VXN_COM1="sim:config=$pager" VXN_LPT1="$printout")
hex() { xxd -p -s "$1" -l "$2" "$pager" | tr -d '\n'; }
# close TEXT: Esc closes the window showing TEXT (gone before the next key,
# so that the key does not come with the Esc).
close() { keys Escape; expect_gone "$1"; }
# file_shows FILE TEXT: the file holds TEXT within 10 seconds (polled as the pane is).
file_shows() { within 10 grep -qF -- "$2" "$1" 2>/dev/null; }

program_pager
rm -f "$station/DATA/INFILE.DAT" # the load below lists only the file saved
start_station
expect "DEVELOPMENT"
pass_startup

step="main window"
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
expect_gone "Printing edited parameters"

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
expect_exit 0
finish
