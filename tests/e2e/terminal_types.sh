#!/usr/bin/env bash
# vxntool under terminal types other than tmux's own, each typed at a shell
# prompt in a private tmux server: a type without a terminal description
# (foo, xterm-kitty) is drawn as xterm-256color, takes keys and says so on
# standard error at the end; a terminal that cannot place the cursor (dumb)
# ends at once with exit code 1 and says why; vt100, without an alternate
# screen, leaves the shell's next prompt on a line of its own below the
# station. The shell's terminal modes are back after every run.
. "$(dirname "$0")/commands_common.bash"
source "$(dirname "$0")/terminal_common.bash"
trap 'tmux_ kill-server 2>/dev/null; rm -rf "$work"' EXIT

stage 3
screen_text() { pane_text shell; }
# expect TEXT: the pane shows the text within 5 seconds.
expect() { pane_shows shell "$1" 5 || fail "no \"$1\" on the screen: $(screen_text)"; }
keys() { tmux_ send-keys -t shell "$@"; }

# The shell's last prompt starts a line of its own: nothing of the station's
# screen after it.
prompt_alone() { [ "$(screen_text | grep -F 'prompt$' | tail -1 | sed 's/ *$//')" = 'prompt$' ]; }

# run_station TERM STATUS MESSAGE: vxntool started with TERM from the shell;
# a station that starts is taken to its main window and ended with F10. It
# ends with STATUS, standard error holds MESSAGE (or nothing when empty).
run_station() {
  case="TERM=$1"
  rm -f "$work/status"
  tmux_ new-session -d -s shell -x 80 -y 25 \
    env -u VXN_COM2 -u VXN_LPT1 HOME="$work" VXN_DRIVE_C="$work/drive_c" VXN_COM1="$com1" LC_ALL=C.UTF-8 \
    PS1='prompt$ ' bash --norc --noprofile -i
  expect "prompt\$"
  keys "cd '$work'; clear; stty -g >before; TERM=$1 '$station/vxntool' 2>stderr; code=\$?; stty -g >after; echo \$code >status" Enter
  if [ "$2" -eq 0 ]; then
    expect "Press SPACE to continue"
    keys Space
    expect "Edit page 1"
    keys F10
  fi
  if eventually test -s "$work/status"; then
    [ "$(cat "$work/status")" = "$2" ] || fail "exit code $(cat "$work/status"), expected $2"
    cmp -s "$work/before" "$work/after" || fail "the shell's terminal modes are not restored"
    [ "$(cat "$work/stderr")" = "$3" ] || fail "standard error: \"$(cat "$work/stderr")\", expected \"$3\""
    eventually prompt_alone || fail "the prompt is not on a line of its own: $(screen_text)"
  else
    fail "vxntool did not end: $(screen_text)"
  fi
  tmux_ kill-session -t shell
}

run_station foo 0 "TERM=foo: no terminal description; the screen was drawn as for xterm-256color"
run_station xterm-kitty 0 "TERM=xterm-kitty: no terminal description; the screen was drawn as for xterm-256color"
run_station dumb 1 "TERM=dumb: the terminal cannot place the cursor; the station needs a terminal that can"
run_station vt100 0 ""

finish
