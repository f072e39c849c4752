#!/usr/bin/env bash
# The window kit on a real terminal: kit_demo runs under tmux; keys typed
# with send-keys fill a form of one field of each kind and choose from a
# selection list; the screen (box-drawing frames, the values typed, the
# list) and the values the demo writes at its end are checked.
set -u
bin=$1
source "$(dirname "$0")/terminal_common.bash"
work=$(mktemp -d)
cleanup() { tmux_ kill-server 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

screen() { pane_text kit 2>/dev/null; }
# wait_for TEXT: the screen shows TEXT within 5 s, or the step fails.
wait_for() {
  pane_shows kit "$1" 5 && return 0
  fail "never shown: $1"
  screen
  return 1
}
keys() { tmux_ send-keys -t kit "$@"; }

tmux_ new-session -d -s kit -x 80 -y 25 "$bin/kit_demo $work/values" || { echo "tmux did not start"; exit 1; }
wait_for "╔Kit demo═" || exit 1
wait_for "═Tab: next  Enter: done╝"
wait_for "║ Signed:       -12 "

# Right-justified numbers are cleared by the first character typed; the code
# field is typed over around its literals; Space steps the list field.
keys -- "-345" Tab 65000 Tab 4000000000 Tab c0de Tab 98765 Tab Space
wait_for "Colour:    Green"
for shown in "Signed:      -345" "Unsigned:  65000" "Long:      4000000000" "Hex:       C0DE" "Code:      98:76.56"; do
  screen | grep -qF "$shown" || fail "not shown: $shown"
done

# Enter on the last field completes the form; the list comes up over it.
keys Enter
wait_for "┌Pick─────┐"
wait_for "│Delta   ↓│"
screen | grep -qF "║ Signed:      -345" || fail "the form under the list is not intact"
keys Down Down Enter

for _ in $(seq 100); do
  grep -q "^list=" "$work/values" 2>/dev/null && break
  sleep 0.05
done
expected="signed=-345
unsigned=65000
long=4000000000
hex=C0DE
code=98:76.56
colour=Green
form=0
list=Charlie"
[ "$(cat "$work/values" 2>/dev/null)" = "$expected" ] || fail "values written: $(cat "$work/values" 2>/dev/null)"

[ "$failures" -eq 0 ] && echo "kit terminal test passed"
exit $((failures > 0))
