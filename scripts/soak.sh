#!/usr/bin/env bash
# The long soak of the pager link: command-mode PROGRAM, PROGRAM PROMPTS,
# RDVERIFY, READ and RESET against the simulated pager on faulty lines, in
# virtual time.
#   soak.sh DIR [RUNS] [JOBS]
# DIR is a build tree (as for build.sh), RUNS the runs per command and line
# (default 2000), JOBS the processes sharing the lines (default 4). Prints
# one row per line and command: the runs that ended 0 (as a share of those
# due to), the failures by exit code, the runs that ended 0 wrongly, the
# runs after which the configuration or the prompts EEPROM had changed where
# the command does not write ("ended 0/all"), and the mean time over the
# clean line's. Fails when a run ended 0 with a wrong pager or output file,
# or with the configuration EEPROM changed elsewhere.
set -euo pipefail
dir=${1:?usage: soak.sh DIR [RUNS] [JOBS]}
runs=${2:-2000}
jobs=${3:-4}
top=$(cd "$(dirname "$0")/.." && pwd)
program="$top/$dir/bin/test_soak"
[[ -x $program ]] || { echo "soak.sh: build $dir first (no bin/test_soak)" >&2; exit 2; }

logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
pids=()
for ((shard = 0; shard < jobs; shard++)); do
  GTEST_TOTAL_SHARDS=$jobs GTEST_SHARD_INDEX=$shard VXN_SOAK_RUNS=$runs "$program" >"$logs/$shard.log" 2>&1 &
  pids+=($!)
done
status=0
for pid in "${pids[@]}"; do
  wait "$pid" || status=1
done

printf '%-8s %6s %-8s %7s %7s %8s %6s %6s %6s %6s %13s %13s %6s\n' \
  kind rate command runs due "ok %" "51" "70" other wrong "config 0/all" "prompts 0/all" time
grep -h '^soak ' "$logs"/*.log | sort -k2,2 -k3,3g -k4,4 | awk '{
  split($12, f51, ":"); split($13, f70, ":"); split($14, other, ":");
  split($18, config, ":"); split($20, prompts, ":");
  printf "%-8s %6s %-8s %7d %7d %8.2f %6d %6d %6d %6d %13s %13s %6s\n",
    $2, $3, $4, $6, $8, $8 ? 100 * $10 / $8 : 0, f51[2], f70[2], other[2], $16,
    config[1] "/" config[2], prompts[1] "/" prompts[2], $22 }'
if ((status != 0)); then
  grep -h -A3 'Failure' "$logs"/*.log | head -n 40 >&2 || true
  echo "soak.sh: some run ended 0 with a wrong result or a changed configuration EEPROM, or the soak failed" >&2
fi
exit $status
