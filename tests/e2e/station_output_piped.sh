#!/usr/bin/env bash
# vxntool started from a terminal with its standard output into a pipe
# (`vxntool | tee`): the station is drawn on the controlling terminal, takes
# its keys there and ends with F10, nothing of it in the pipe; in a session
# without a controlling terminal (setsid) it ends at once with exit code 1
# and says why, instead of waiting for keys no one can see to type.
set -u
bin=$1
src=$2
step="output piped"
source "$(dirname "$0")/station_common.bash"

# start_piped [setsid]: vxntool in the pane, its standard output through a
# pipe into $work/piped.
start_piped() {
  tmux_ kill-session -t station 2>/dev/null
  rm -f "$work/status"
  tmux_ new-session -d -s station -x 80 -y 25 "${station_env[@]}" LC_ALL=C.UTF-8 VXN_COM1=sim \
    bash -c '$2 "$1/c/VXN48/vxntool" 2>"$1/stderr" | cat >"$1/piped"; echo ${PIPESTATUS[0]} >"$1/status"; exec cat' \
    sh "$work" "$@"
}

start_piped
pass_startup
keys F10
expect_exit 0
[ -s "$work/piped" ] && fail "the station's screen went into the pipe: $(head -c 300 "$work/piped")"

step="no controlling terminal"
start_piped "setsid -w"
expect_exit 1
grep -qF "there is no controlling terminal to draw on" "$work/stderr" ||
  fail "standard error does not say why: $(cat "$work/stderr")"

finish
