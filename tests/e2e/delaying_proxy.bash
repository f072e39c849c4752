# Sourced after commands_common.bash: vxnsim serving the pager file over RFC
# 2217 behind a proxy that delays each direction (programs/delaying_proxy.py),
# both stopped at exit.

# start_distant_pager DELAY_MS [SIM_OPTION...]: sets com1 to the proxy in
# front of vxnsim and clears the proxy's per-connection counts
# ($work/proxy.stats).
start_distant_pager() {
  "$bin/vxnsim" --rfc2217 127.0.0.1:0 "config=$pager" "${@:2}" >"$work/sim.out" 2>"$work/sim.err" &
  sim_pid=$!
  trap 'kill $sim_pid $proxy_pid 2>/dev/null; rm -rf "$work"' EXIT
  wait_for_line "$work/sim.out" serving || { cat "$work/sim.err"; exit 1; }
  local port
  port=$(sed -n 's/.*serving 127.0.0.1:\([0-9]*\).*/\1/p' "$work/sim.out")
  : >"$work/proxy.stats"
  python3 "$src/tests/e2e/programs/delaying_proxy.py" 0 "127.0.0.1:$port" "$1" "$work/proxy.stats" \
    >"$work/proxy.out" 2>&1 &
  proxy_pid=$!
  wait_for_line "$work/proxy.out" listening || { cat "$work/proxy.out"; exit 1; }
  com1="rfc2217://127.0.0.1:$(sed -n 's/listening //p' "$work/proxy.out")"
}

stop_distant_pager() { kill "$sim_pid" "$proxy_pid" 2>/dev/null; wait "$sim_pid" "$proxy_pid" 2>/dev/null; }

# wait_for_line FILE TEXT: up to 5 s for TEXT to appear in FILE.
wait_for_line() {
  for _ in $(seq 100); do
    grep -q "$2" "$1" && return 0
    sleep 0.05
  done
  return 1
}

# distant_tool ARGS...: tool through the proxy, after the connection before
# it has ended on the server's side too (vxnsim serves one client at a time).
# $tool_seconds is the tool's own time, without that wait.
distant_tool() {
  local before start
  before=$(wc -l <"$work/proxy.stats")
  start=$(date +%s.%N)
  tool "$@"
  tool_seconds=$(echo "$(date +%s.%N) - $start" | bc)
  for _ in $(seq 100); do
    [ "$(wc -l <"$work/proxy.stats")" -gt "$before" ] && return
    sleep 0.05
  done
}
