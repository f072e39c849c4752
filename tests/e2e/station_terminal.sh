#!/usr/bin/env bash
# The station at work on a terminal, in a private tmux server: a pager
# programmed beforehand in command mode is read interactively (F4), shown on
# the view screen, copied for editing (F7); a new serial number is typed on
# the edit screen and programmed (F6); the pager's image holds it, the log
# window shows the new record (F9), and F10 ends the run with exit code 0.
set -u
bin=$1
src=$2
source "$(dirname "$0")/station_common.bash"
station_env+=(VXN_COM1="sim:config=$pager")
hex() { xxd -p -s "$1" -l "$2" "$pager" | tr -d '\n'; }

program_pager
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

step="edit"
keys Down 654321 Down
step="program"
keys F6
expect "Pager programmed" 30
[ "$(hex 1 3)" = "f1fb09" ] || fail "serial number bytes $(hex 1 3), expected f1fb09 (654321)"

step="log window"
keys F9
expect "6/5/4321"
keys Escape

step="exit"
keys F10
expect_exit 0
finish
