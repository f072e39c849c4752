#!/usr/bin/env bash
# The interactive station told to stop, in a private tmux server. A help
# file that is a FIFO is refused at once (F1 says it cannot be read; Esc and
# F10 still work, exit code 0). A hang-up
# while it waits for a key ends it at once with the terminal's modes as they
# were; closing its terminal in the middle of a programming (F6) does not cut
# the programming: the pager holds the new serial number and the log its
# record, and the station's home is free again afterwards.
set -u
bin=$1
src=$2
source "$(dirname "$0")/station_common.bash"
station_env+=(VXN_COM1="sim:config=$pager")
lock=$station/VXNTOOL.LCK

# The station's process, as its home's lock names it.
station_pid() { cat "$lock" 2>/dev/null; }

program_pager

help=$station/DATABASE/VXNHELP.HLP
rm "$help"
mkfifo "$help"
start_station
pass_startup
step="help file as a FIFO"
keys F1
expect "Cannot read C:\VXN48\DATABASE\VXNHELP.HLP"
keys Escape
expect_gone "Cannot read"
keys F10
expect_exit 0
[ -p "$help" ] || fail "the FIFO was replaced"
tmux_ kill-session -t station 2>/dev/null

rm -f "$work/status" "$work/after" # the status of the station before is not this one's
tmux_ new-session -d -s station -x 80 -y 25 "${station_env[@]}" LC_ALL=C.UTF-8 \
  sh -c 'stty -g >"$1/before"; "$1/c/VXN48/vxntool" 2>"$1/stderr"; echo $? >"$1/status"; stty -g >"$1/after"' sh "$work"
pass_startup
step="hang-up while waiting for a key"
kill -HUP "$(station_pid)"
expect_exit 129
for _ in $(seq 100); do [ -s "$work/after" ] && break; sleep 0.05; done
cmp -s "$work/before" "$work/after" || fail "terminal modes $(cat "$work/after" 2>/dev/null), before $(cat "$work/before")"

start_station
pass_startup
step="terminal closed in the middle of a programming"
keys F4
expect "Pager read" 30
keys F7
expect "Edit page 1"
keys Down 777777 Down
before=$(md5sum <"$pager")
keys F6
for _ in $(seq 600); do [ "$(md5sum <"$pager")" != "$before" ] && break; sleep 0.05; done
[ "$(md5sum <"$pager")" != "$before" ] || fail "the pager was never written: $(screen_text)"
tmux_ kill-session -t station
flock -w 60 "$lock" true || fail "the station still holds its home"
"$bin/vxndb" log --database "$station/DATABASE/DATA.DB" "$station/LOG/VXN48.LOG" >"$work/log" 2>&1
grep -q ' 7/7/7777 ' "$work/log" || fail "no log record of the programming: $(cat "$work/log")"
(cd "$work" && "${station_env[@]}" timeout 60 "$station/vxntool" READ </dev/null >"$work/out" 2>&1) ||
  fail "READ after the hang-up ended $?: $(cat "$work/out")"
serial=$(sed -n 's/^102 .\{34\} *\([^ ]*\).*/\1/p' "$station/DATA/OUTFILE.DAT" | tr -d '\r')
[ "$serial" = 777777 ] || fail "the pager's serial number is $serial, expected 777777"

finish
