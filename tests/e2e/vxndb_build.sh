#!/usr/bin/env bash
# vxndb build refuses a database the station would refuse and writes nothing;
# --force writes it with the findings as warnings. dump needs the PROMPTS.DB
# that the prompts index refers to.
set -euo pipefail
bin="$1"
src="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; cat "$work/err" 2>/dev/null; exit 1; }

sed 's/^version: .*/version: 29/' "$src/data/vxn48.yaml" > "$work/old.yaml"
line=$(grep -n '^version:' "$work/old.yaml" | cut -d: -f1)

status=0
"$bin/vxndb" build "$work/old.yaml" "$work/refused" 2> "$work/err" || status=$?
[ "$status" = 1 ] || fail "build of version 29 ended $status"
[ ! -e "$work/refused/DATA.DB" ] || fail "a refused build wrote DATA.DB"
grep -qx "$work/old.yaml:$line:10: error: version 29: the station accepts 30 or more" "$work/err" ||
  fail "no located finding"

"$bin/vxndb" build --force "$work/old.yaml" "$work/forced" 2> "$work/err" || fail "forced build failed"
[ -s "$work/forced/DATA.DB" ] && [ -s "$work/forced/PROMPTS.DB" ] || fail "forced build wrote nothing"
grep -q ": warning: version 29" "$work/err" || fail "forced build without the warning"

"$bin/vxndb" dump "$work/forced/DATA.DB" > "$work/dump.yaml" 2> "$work/err" || fail "dump beside PROMPTS.DB failed"
grep -q "bytes: \"" "$work/dump.yaml" || fail "dump without the prompt data"
mkdir "$work/alone"
cp "$work/forced/DATA.DB" "$work/alone/"
status=0
"$bin/vxndb" dump "$work/alone/DATA.DB" > /dev/null 2> "$work/err" || status=$?
[ "$status" = 1 ] && grep -q "alone/PROMPTS.DB: No such file or directory (the prompts index of" "$work/err" || fail "dump without PROMPTS.DB ended $status"
echo "vxndb build and dump: OK"
