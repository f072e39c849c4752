#!/usr/bin/env bash
# Keys typed ahead on a terminal do nothing the operator has not seen: keys
# typed while the size notice stands change nothing; F6 pressed again while
# the pager is being programmed programs it once (one log record); keys other
# than Esc typed during a print are dropped and the print goes on, and Esc
# stops it.
set -u
bin=$1
src=$2
source "$(dirname "$0")/station_common.bash"
printout=$work/printer.out
station_env+=(VXN_COM1="sim:config=$pager" VXN_LPT1="$printout")
log=$station/LOG/VXN48.LOG

serial_shown() { screen_text | grep -o "Serial number  *[0-9]*" | tr -s ' '; }
printed() { stat -c %s "$printout" 2>/dev/null || echo 0; }
# after_print: opens and closes the log window once the keys typed during a
# print are dropped (F9 again each second until it opens).
after_print() {
  for _ in $(seq 20); do
    keys F9
    wait_for "Activity log" 1 && { keys Escape; expect "Edit page 1"; return; }
  done
  fail "no log window after the print: $(screen_text)"
}

program_pager
start_station
pass_startup

step="keys under the size notice"
serial=$(serial_shown)
tmux_ resize-window -t station -x 60 -y 20
expect "please enlarge"
keys Down 7 7 Down F4
tmux_ resize-window -t station -x 80 -y 25
expect "Edit page 1"
keys PageDown # on the view screen after a read this would be "View page 2"
expect "Edit page 2"
keys PageUp
expect "Edit page 1"
[ "$(serial_shown)" = "$serial" ] || fail "$(serial_shown), was $serial"

step="F6 pressed again while programming"
keys F4
expect "Pager read" 30
keys F7
expect "Edit page 1"
keys F6
expect "Programming" 30
keys F6
expect "Pager programmed" 30

step="keys other than Esc during a print"
serial=$(serial_shown)
keys F5 Down 9 9 Down F10 F4 # typed while the printer is reset
after_print
full=$(printed)
[ "$full" -gt 0 ] || fail "nothing printed"
[ "$(serial_shown)" = "$serial" ] || fail "$(serial_shown), was $serial"

step="Esc during a print"
keys F5 Escape
after_print
part=$(($(printed) - full))
[ "$part" -gt 0 ] && [ "$part" -lt "$full" ] || fail "$part bytes printed after Esc, $full in a whole print"

step="exit"
keys F10
expect_exit 0
records=$("$bin/vxndb" log "$log" | wc -l)
[ "$records" = 1 ] || fail "$records log records: $("$bin/vxndb" log "$log")"
finish
