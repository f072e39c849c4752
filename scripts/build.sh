#!/usr/bin/env bash
# Configures and builds one build tree, every target or only those named:
#
#   build.sh DIR [cmake options...] [-- TARGET...]
#
# DIR is a path of its own or one inside the source tree (build, build-sanitize).
set -euo pipefail
dir=$1; shift
top=$(cd "$(dirname "$0")/.." && pwd)
[[ $dir = /* ]] || dir=$top/$dir
options=()
while [ $# -gt 0 ] && [ "$1" != -- ]; do options+=("$1"); shift; done
[ $# -eq 0 ] || shift
targets=("$@")
cmake -S "$top" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}" >/dev/null
cmake --build "$dir" -j "$(nproc)" ${targets[@]+--target "${targets[@]}"}
