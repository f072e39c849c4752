#!/usr/bin/env bash
# What a program says before it ends on a terminal stays there after it ends,
# typed at a shell prompt in a private tmux server: vxninst on a machine
# without a serial port (its error also on standard error, which is a file
# here), with a terminal that has an alternate screen and with vt100, which
# has none; vxntool beside no CONFIG.VXN, whose advice stays after SPACE.
set -u
bin=$(cd "$1" && pwd)
work=$(mktemp -d)
source "$(dirname "$0")/terminal_common.bash"
trap 'tmux_ kill-server 2>/dev/null; chmod -R u+w "$work"; rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL [$case]: $*"; failures=$((failures + 1)); }
cp -r "$bin/../medium" "$work/medium"
mkdir -p "$work/home"

screen_text() { pane_text shell; }
keys() { tmux_ send-keys -t shell "$@"; }

# at_prompt TERM DIRECTORY PROGRAM: PROGRAM started in DIRECTORY from a fresh
# shell's prompt, with TERM, the screen cleared first; its standard error goes
# to $work/stderr, its exit status to $work/status.
at_prompt() {
  rm -f "$work/status"
  tmux_ kill-session -t shell 2>/dev/null
  tmux_ new-session -d -s shell -x 80 -y 25 \
    env -u VXN_COM1 -u VXN_COM2 -u VXN_DRIVE_A HOME="$work/home" LC_ALL=C.UTF-8 PS1='prompt$ ' bash --norc --noprofile -i
  pane_shows shell 'prompt$' || return 1
  keys "cd '$2'; clear; TERM=$1 '$3' 2>'$work/stderr'; echo \$? >'$work/status'" Enter
}

# shows_after_end TEXT...: once the program has ended, the screen shows each
# text, and the shell's prompt below them.
shows_after_end() {
  eventually test -s "$work/status" || { fail "did not end: $(screen_text)"; return; }
  pane_shows shell 'prompt$' 2 || fail "no prompt after the end: $(screen_text)"
  local text
  text=$(screen_text)
  for line in "$@"; do
    grep -qF -- "$line" <<<"$text" || fail "\"$line\" is not on the screen after the end: $text"
  done
  [ "$(grep -F 'prompt$' <<<"$text" | tail -1)" = 'prompt$' ] || fail "the prompt is not on a line of its own: $text"
}

for term in xterm-256color vt100; do
  case="vxninst, TERM=$term"
  at_prompt "$term" "$work/medium" ./VXNINST.EXE
  shows_after_end "Installation Utility" "*** ERROR - No serial ports found" "is fitted with at least one serial port"
  [ "$(cat "$work/status" 2>/dev/null)" = 1 ] || fail "exit status $(cat "$work/status" 2>/dev/null), expected 1"
  grep -qxF "vxninst: ERROR - No serial ports found" "$work/stderr" ||
    fail "standard error lacks the error: $(cat "$work/stderr")"
done

# The program of the build tree: the medium beside its directory.
case="vxntool without a station"
at_prompt xterm-256color "$work" "$bin/vxntool"
pane_shows shell "Press SPACE" || fail "no SPACE prompt: $(screen_text)"
keys Space
medium=$(cd "$bin/../medium" && pwd)
shows_after_end "Cannot find configuration data file" "cd $medium && VXN_COM1=sim ./VXNINST.EXE"
[ "$(cat "$work/status" 2>/dev/null)" = 24 ] || fail "exit status $(cat "$work/status" 2>/dev/null), expected 24"

[ "$failures" -eq 0 ] && echo ok
exit $((failures > 0))
