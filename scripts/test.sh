#!/usr/bin/env bash
# Runs every test: the normal build with g++, then the sanitizer build with
# clang (address and undefined behaviour) with the bounded libFuzzer runs.
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh" || exit 1
jobs=$(nproc)
status=0
run() {
  local dir=$1; shift
  "$top/scripts/build.sh" "$dir" "$@" || return 1
  (cd "$top/$dir" && ctest --output-on-failure -j "$jobs" --timeout 900)
}
echo "== build (g++)"
run build -DCMAKE_CXX_COMPILER=g++ -DCMAKE_C_COMPILER=gcc || status=1
echo "== sanitizer build (clang, address + undefined, fuzz)"
run build-sanitize -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang -DVXN_SANITIZE=ON -DVXN_FUZZ=ON || status=1
exit $status
