#!/usr/bin/env bash
# Esc and the Esc alternatives on a real terminal, in a private tmux server:
# on the edit screen, an Esc typed by hand cancels the number being typed and
# the 6 typed a moment later is a key of its own, so nothing is programmed;
# Alt-6, whose two bytes the terminal sends together, is F6 and programs the
# pager once.
. "$(dirname "$0")/commands_common.bash"
source "$(dirname "$0")/terminal_common.bash"
trap 'tmux_ kill-server 2>/dev/null; rm -rf "$work"' EXIT

case="pager programmed in command mode"
stage 3
tool PROGRAM
expect_status 0
rm -f "$station/LOG/VXN48.LOG"
serial=$(hex "$pager" 1 3)

screen_text() { pane_text station; }
# expect TEXT [SECONDS]: the pane shows the text within 5 seconds unless told.
expect() { pane_shows station "$1" "${2:-5}" || fail "no \"$1\" on the screen: $(screen_text)"; }
keys() { tmux_ send-keys -t station "$@"; }

tmux_ new-session -d -s station -x 80 -y 25 \
  env -u VXN_COM2 -u VXN_LPT1 HOME="$work" VXN_DRIVE_C="$work/drive_c" VXN_COM1="$com1" LC_ALL=C.UTF-8 \
  sh -c 'cd "$1" && exec "$2"' sh "$work" "$station/vxntool"

case="start-up"
expect "Press SPACE to continue"
keys Space
expect "Edit page 1"
keys F4
expect "Pager read" 30
keys F7
expect "Edit page 1"

case="Esc, a pause, then 6"
keys Down 123
expect "Serial number           123 "
keys Escape
sleep 0.2 # the operator's pause before the 6: longer than a terminal takes to send a key's bytes
# The 6, then Esc for whatever the 6 began, then the next page, which shows
# that every key before it has been taken.
keys 6 Escape PgDn
expect "Edit page 2"
[ "$(log_records)" -eq 0 ] || fail "the pager was programmed: $(log_records) log records"
[ "$(hex "$pager" 1 3)" = "$serial" ] || fail "serial number bytes $(hex "$pager" 1 3), expected $serial"
screen_text | grep -qF "Pager programmed" && fail "programmed: $(screen_text)"

case="Alt-6"
keys M-6
expect "Pager programmed" 30
[ "$(log_records)" -eq 1 ] || fail "$(log_records) log records, expected 1"
[ "$(hex "$pager" 1 3)" = "$serial" ] || fail "serial number bytes $(hex "$pager" 1 3), expected $serial"

finish
