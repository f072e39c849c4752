#!/usr/bin/env bash
# Runs every fuzz target for SECONDS in the sanitizer build (address and
# undefined behaviour, libFuzzer; configured and built when it is missing),
# several at a time (FUZZ_JOBS, the number of processors unless set), and
# prints each target's executions. The inputs found are kept in the build's
# corpus directories, where the test command's brief runs start from them.
# Exits non-zero when a target fails; its log is in the build's fuzz-logs/.
set -uo pipefail
seconds=${1:?usage: fuzz.sh SECONDS}
top=$(cd "$(dirname "$0")/.." && pwd)
dir=$top/${VXN_FUZZ_BUILD:-build-sanitize}
if ! ls "$dir"/bin/fuzz_* >/dev/null 2>&1 || ! grep -q 'VXN_FUZZ:BOOL=ON' "$dir/CMakeCache.txt" 2>/dev/null; then
  "$top/scripts/build.sh" "$(basename "$dir")" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang \
    -DVXN_SANITIZE=ON -DVXN_FUZZ=ON || exit 1
fi
jobs=${FUZZ_JOBS:-$(nproc)}
logs=$dir/fuzz-logs
mkdir -p "$logs"

run_target() {
  local target=$1 name
  name=$(basename "$target")
  local corpus=$dir/tests/corpus/$name seed=$top/tests/fuzz/corpus/$name
  mkdir -p "$corpus"
  local seeds=()
  [ -d "$seed" ] && seeds=("$seed")
  "$target" -max_total_time="$seconds" -print_final_stats=1 -rss_limit_mb=2048 "$corpus" "${seeds[@]}" \
    >"$logs/$name.log" 2>&1
  echo $? >"$logs/$name.status"
}

names=()
for target in "$dir"/bin/fuzz_*; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n; done
  names+=("$(basename "$target")")
  run_target "$target" &
done
wait
status=0
printf '%-28s %14s %12s\n' target executions per-second
for name in "${names[@]}"; do
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$logs/$name.log" | tail -1)
  printf '%-28s %14s %12s\n' "$name" "${runs:-?}" "$(( ${runs:-0} / seconds ))"
  [ "$(cat "$logs/$name.status" 2>/dev/null)" = 0 ] || { status=1; echo "FAILED: $name (see $logs/$name.log)"; }
done
exit $status
