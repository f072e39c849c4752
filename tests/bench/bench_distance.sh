#!/usr/bin/env bash
# bench_distance.sh BIN_DIR SOURCE_DIR: READ and PROGRAM (VXN5711, the sample
# data file) through a proxy that delays each direction by 0, 10, 50 and
# 125 ms in front of vxnsim. For each: the exit code, the wall time, the
# requests sent, the wire time of the data bytes both ways at 1200 baud 8N2,
# and the wall time over (the same command's time with no delay + requests x
# round trip).
. "$2/tests/e2e/commands_common.bash"
. "$2/tests/e2e/delaying_proxy.bash"

case=bench
declare -A base
printf '| Command | One way | Exit | Time | Requests | Wire time | Time over (time at 0 ms + requests x round trip) |\n'
printf '|---|---|---|---|---|---|---|\n'
for delay in 0 10 50 125; do
  stage 2 # PROGRAM programs an erased pager at every delay
  start_distant_pager "$delay"
  for command in PROGRAM READ; do
    distant_tool "$command"
    wall=$tool_seconds
    read -r frames up down < <(tail -1 "$work/proxy.stats" | awk '{print $2, $4, $6}')
    [ "$delay" -eq 0 ] && base[$command]=$wall
    python3 - "$command" "$delay" "$status" "$wall" "$frames" "$up" "$down" "${base[$command]}" <<'PY'
import sys
command, delay, status, wall, frames, up, down, base = sys.argv[1:]
wall, frames, base = float(wall), int(frames), float(base)
wire = (int(up) + int(down)) * 11 / 1200
ratio = wall / (base + frames * 2 * int(delay) / 1000)
print('| `%s` | %s ms | %s | %.2f s | %d | %.2f s | %.3f |' % (command, delay, status, wall, frames, wire, ratio))
PY
  done
  stop_distant_pager
done
