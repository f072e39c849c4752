#!/usr/bin/env bash
# vxntool READ in command mode from a terminal, in a private tmux server: the
# run writes nothing to the terminal (no screen, no escape sequence), the text
# around it stays as it was, and the terminal modes are the shell's.
set -u
source "$(dirname "$0")/commands_common.bash"
source "$(dirname "$0")/terminal_common.bash"
trap 'tmux_ kill-server 2>/dev/null; rm -rf "$work"' EXIT
case=terminal
stage 3

cat >"$work/pane.sh" <<'SH'
cd "$1"
for _ in $(seq 200); do [ -e piped ] && break; sleep 0.05; done # the pane's output recorded from here
echo "before the run"
before=$(stty -g)
HOME="$1" VXN_DRIVE_C="$1/drive_c" VXN_COM1="$2" "$1/drive_c/VXN48/vxntool" READ
status=$?
[ "$before" = "$(stty -g)" ] && modes=kept || modes=changed
echo "after the run: status $status, terminal modes $modes"
exec cat
SH

screen_text() { pane_text run | sed -e 's/ *$//' -e '/^$/d'; }
tmux_ new-session -d -s run -x 80 -y 25 \
  env -u VXN_COM2 -u VXN_LPT1 LC_ALL=C.UTF-8 bash --norc --noprofile "$work/pane.sh" "$work" "$com1"
tmux_ pipe-pane -o -t run "cat >>'$work/raw'"
touch "$work/piped"
for _ in $(seq 200); do
  screen_text | grep -qF "after the run" && break
  sleep 0.05
done
expected="before the run
after the run: status 0, terminal modes kept"
[ "$(screen_text)" = "$expected" ] || fail "the terminal around the run changed: $(screen_text)"
grep -q $'\e' "$work/raw" && fail "the run wrote escape sequences: $(od -c "$work/raw" | head -5)"
[ -s "$station/DATA/OUTFILE.DAT" ] || fail "READ wrote no output file"
finish
