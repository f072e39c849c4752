#!/usr/bin/env bash
# vxntool under a tmux whose escape-time is longer than the station's wait for
# the rest of a key: the start-up screen says so in one line with the setting
# to change; with a short escape-time it says nothing of it.
set -u
bin=$1
src=$2
source "$(dirname "$0")/station_common.bash"

notice="Esc and a key within 500 ms are Alt with the key (tmux: set -s escape-time 10)"
# The server is kept by a session of its own while its escape-time is set.
tmux_ new-session -d -s holder cat
for escape_time in 500 10; do
  step="escape-time $escape_time"
  tmux_ set -s escape-time "$escape_time"
  start_station VXN_COM1=sim
  expect "Press SPACE to continue"
  if [ "$escape_time" = 500 ]; then
    screen_text | grep -qxF "$notice" || fail "no line \"$notice\": $(screen_text)"
  else
    screen_text | grep -qF "Alt with the key" && fail "an escape delay notice: $(screen_text)"
  fi
  keys Space
  expect "Edit page 1"
  keys F10
  expect_exit 0
done

finish
