# Sourced by the vxnsim tests: work, a simulator started in the background and
# stopped at exit, and the port it serves.
work=$(mktemp -d)
sim_pid=""
cleanup() { [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT

# start_vxnsim ARGUMENT...: vxnsim --rfc2217 127.0.0.1:0 ARGUMENT... with its
# output in $work/out and $work/err; sets sim_pid and port once it serves.
start_vxnsim() {
  "$bin/vxnsim" --rfc2217 127.0.0.1:0 "$@" > "$work/out" 2> "$work/err" &
  sim_pid=$!
  for _ in $(seq 100); do
    grep -q serving "$work/out" && break
    kill -0 "$sim_pid" || { cat "$work/err"; exit 1; }
    sleep 0.05
  done
  port=$(sed -n 's/.*serving 127.0.0.1:\([0-9]*\).*/\1/p' "$work/out")
}
