#!/usr/bin/env bash
# --help and --version of the four programs: the usage or the version on
# standard output, nothing on standard error, exit code 0.
set -u
bin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
for entry in "vxntool 2.21" "vxninst 1.3" "vxndb 1.0" "vxnsim 1.0"; do
  program=${entry%% *}
  for request in --help --version; do
    out=$("$bin/$program" "$request" 2>"$work/err" </dev/null)
    status=$?
    [ "$status" -eq 0 ] || fail "$program $request: exit code $status"
    [ -s "$work/err" ] && fail "$program $request wrote on standard error: $(cat "$work/err")"
    case $request in
      --help) grep -q "^usage: $program" <<<"$out" && grep -qF -- "--version" <<<"$out" ||
        fail "$program --help: $out" ;;
      --version) [ "$out" = "$entry" ] || fail "$program --version: '$out', expected '$entry'" ;;
    esac
  done
done
[ "$failures" -eq 0 ] || exit 1
echo "ok"
