#!/usr/bin/env bash
# Runs every test: the layering check, the normal build with g++ (warnings
# as errors) and the house style (clang-format, clang-tidy), then the
# sanitizer build with clang (address and undefined behaviour) with the
# bounded libFuzzer runs, then the serial driver, printer and core tests
# under the thread sanitizer.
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
echo "== layers"
"$top/scripts/check-layers.sh" || status=1
echo "== build (g++, warnings as errors)"
run build -DCMAKE_CXX_COMPILER=g++ -DCMAKE_C_COMPILER=gcc -DVXN_WERROR=ON || status=1
echo "== style (clang-format, clang-tidy)"
"$top/scripts/check-style.sh" "$top/build" "$jobs" || status=1
echo "== sanitizer build (clang, address + undefined, fuzz)"
run build-sanitize -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang -DVXN_SANITIZE=ON -DVXN_FUZZ=ON || status=1
echo "== thread sanitizer build (clang: the clock, the serial driver, the printer and the program core)"
cmake -S "$top" -B "$top/build-tsan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_COMPILER=clang -DVXN_TSAN=ON >/dev/null &&
  cmake --build "$top/build-tsan" -j "$jobs" --target test_platform_host test_platform_pc test_comms test_core test_program &&
  (cd "$top/build-tsan" && ctest --output-on-failure -j "$jobs" --timeout 900 -L '^(platform_host|platform_pc|comms|core|program)$') ||
  status=1
exit $status
