#!/usr/bin/env bash
# vxntool READ beside no CONFIG.VXN: exit code 24 and nothing printed.
set -u
bin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/drive_c/VXN48"
cp "$bin/vxntool" "$work/drive_c/VXN48/"
output=$(cd "$work" && HOME="$work" VXN_DRIVE_C="$work/drive_c" "$work/drive_c/VXN48/vxntool" READ </dev/null 2>&1)
status=$?
if [ "$status" -ne 24 ]; then
  echo "expected exit code 24, got $status"; exit 1
fi
if [ -n "$output" ]; then
  echo "expected no output, got: $output"; exit 1
fi
echo "ok"
