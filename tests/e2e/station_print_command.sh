#!/usr/bin/env bash
# Prints into a command on a terminal: each print is one job that starts and
# ends with the print (not at the next print or at exit); what the command
# writes never reaches the station's screen; a command that fails brings the
# printer warning with its own reason, Enter prints the whole print again
# and Esc gives it up; Esc stops a print whose command hangs.
set -u
bin=$1
src=$2
source "$(dirname "$0")/station_common.bash"
events=$work/events # one line for each start and end of the command
cat >"$work/printer" <<SH
#!/bin/sh
echo "start \$\$" >>"$events"
cat >"$work/job.\$\$"
echo read >>"$events"
echo "request id is PDF-3 (0 file(s))"
[ -e "$work/hang" ] && exec sleep 60
sleep 1
echo end >>"$events"
echo 'lp: Destination "PDF" is not accepting jobs.' >&2
exit 1
SH
chmod +x "$work/printer"
station_env+=(VXN_COM1=sim VXN_LPT1="|$work/printer")
count() { grep -c "^$1" "$events" 2>/dev/null; }
# A print begins with the printer's 2 s reset: its events are waited for 20 s.
# events_are STARTS ENDS: the command has started and ended as often.
events_are() { within 20 sh -c "[ \"\$(grep -c ^start '$events')\" = $1 ] && [ \"\$(grep -c ^end '$events')\" = $2 ]"; }

start_station
pass_startup

step="a print into a failing command"
keys F5
expect "Printing edited parameters"
events_are 1 0 || fail "the command did not start with the print: $(cat "$events" 2>&1)"
events_are 1 1 || fail "the command did not end with the print: $(cat "$events" 2>&1)"
expect "Printer error - try again?"
expect "not accepting"
expect "(exit status 1)"
screen_text | grep -qF "request id" && fail "the command's output is on the screen: $(screen_text)"
[ "$(cat "$work"/job.* | grep -c "Serial Number")" = 1 ] || fail "the job did not get the whole print"

step="Enter prints it again, once"
keys Enter
events_are 2 1 || fail "no second job: $(cat "$events")"
events_are 2 2 || fail "the second job did not end: $(cat "$events")"
expect "Printer error - try again?"
step="Esc gives it up"
keys Escape
expect_gone "Printer error - try again?"
expect_gone "Printing edited parameters"
[ "$(count start)" = 2 ] || fail "printed again after Esc: $(cat "$events")"
screen_text | grep -qF "request id" && fail "the command's output is on the screen: $(screen_text)"

step="Esc stops a print whose command hangs"
touch "$work/hang"
keys F12
expect "Printing screen"
events_are 3 2 || fail "the screen print did not start its job: $(cat "$events")"
within 20 sh -c "[ \$(grep -c ^read '$events') = 3 ]" || fail "the screen print was not sent whole"
pid=$(sed -n 's/^start //p' "$events" | tail -1)
keys Escape
expect_gone "Printing screen"
eventually sh -c "! kill -0 $pid 2>/dev/null" || fail "the hanging command was not stopped"
screen_text | grep -qF "Printer error" && fail "a given-up print is warned of: $(screen_text)"

step="exit"
keys F10
expect_exit 1 # warnings were issued
[ "$(count start)" = 3 ] || fail "a job started at exit: $(cat "$events")"
finish
