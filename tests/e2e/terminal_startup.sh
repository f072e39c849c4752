#!/usr/bin/env bash
# vxntool interactive on a terminal, in a private tmux server: the start-up
# screen appears; a terminal made too small shows the size notice and the
# screen comes back when it is 80 x 25 again; a stop gives the terminal back
# until vxntool is continued; SIGTERM, SIGHUP and SIGSEGV give the terminal back
# (main screen, the shell's terminal modes) and end vxntool by that signal.
set -u
bin=$1
src=$2
step="start-up"
source "$(dirname "$0")/station_common.bash"

# The pane's shell: notes its terminal modes, runs vxntool (whose process id
# it writes down), then reports how vxntool ended and whether the modes are
# the shell's again.
cat >"$work/pane.sh" <<'SH'
work=$1
cd "$work" && ulimit -c 0 # no core file from the fatal signal
before=$(stty -g)
sh -c 'echo $$ >"$1/pid"; exec "$1/c/VXN48/vxntool"' sh "$work"
status=$?
after=$(stty -g)
[ "$before" = "$after" ] && modes=restored || modes=changed
echo "vxntool ended: status $status, terminal modes $modes"
exec cat
SH

screen_text() { pane_text station; }
alternate_screen() { tmux_ display -p -t station '#{alternate_on}'; }
# wait_for TEXT: the pane shows TEXT within 10 seconds.
wait_for() { pane_shows station "$1"; }
# wait_for_alternate 0|1: polls the pane's alternate screen for up to 10 seconds.
wait_for_alternate() {
  for _ in $(seq 200); do
    [ "$(alternate_screen)" = "$1" ] && return 0
    sleep 0.05
  done
  return 1
}

# start_station: the pane "station" with vxntool started in its shell.
start_station() {
  rm -f "$work/pid"
  tmux_ new-session -d -s station -x 80 -y 25 \
    "${station_env[@]}" VXN_COM1=sim LC_ALL=C.UTF-8 bash --norc --noprofile "$work/pane.sh" "$work"
}

# end_by SIGNAL STATUS: the signal sent to vxntool ends it with the shell's
# STATUS, the terminal restored; the pane is closed after.
end_by() {
  kill -"$1" "$(cat "$work/pid")"
  if wait_for "vxntool ended"; then
    screen_text | grep -qF "status $2, terminal modes restored" ||
      fail "not ended by SIG$1 with the terminal restored: $(screen_text)"
    [ "$(alternate_screen)" = 0 ] || fail "the alternate screen is still on after SIG$1"
  else
    fail "vxntool did not end on SIG$1: $(screen_text)"
  fi
  tmux_ kill-session -t station
}

start_station

# The start-up screen: the version line, the user group and the SPACE prompt.
if wait_for "SPACE"; then
  text=$(screen_text)
  for line in "2.21" "DEVELOPMENT"; do
    grep -qF -- "$line" <<<"$text" || fail "start-up screen without \"$line\": $text"
  done
  [ "$(alternate_screen)" = 1 ] || fail "vxntool not on the alternate screen"
  # Attribute 70h: black on light grey.
  tmux_ capture-pane -p -e -t station | grep -qF $'\e[30m\e[47m' || fail "the start-up screen is not black on grey"
else
  fail "no start-up screen: $(screen_text)"
fi

tmux_ resize-window -t station -x 60 -y 20
wait_for "60 x 20" || fail "no size notice at 60 x 20: $(screen_text)"
wait_for "80 x 25" || fail "the notice does not name the size needed: $(screen_text)"
tmux_ resize-window -t station -x 80 -y 25
wait_for "SPACE" || fail "the start-up screen did not come back at 80 x 25: $(screen_text)"
screen_text | grep -qF "60 x 20" && fail "the notice stayed: $(screen_text)"

pid=$(cat "$work/pid")
kill -TSTP "$pid"
wait_for_alternate 0 || fail "the alternate screen stayed on while vxntool is stopped"
kill -CONT "$pid"
wait_for_alternate 1 || fail "the alternate screen did not come back when vxntool was continued"
wait_for "SPACE" || fail "the start-up screen did not come back after the stop: $(screen_text)"

end_by TERM 143

# A hang-up and a fatal error give the terminal back the same way.
for ending in "HUP 129" "SEGV 139"; do
  start_station
  wait_for "SPACE" || fail "no start-up screen: $(screen_text)"
  end_by $ending
done

finish
