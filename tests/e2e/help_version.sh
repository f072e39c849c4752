#!/usr/bin/env bash
# --help and --version of the four programs: the usage or the package's
# version (the build's VXN_VERSION) on standard output, nothing on standard
# error, exit code 0.
set -u
bin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
version=$(sed -n 's/^VXN_VERSION:STRING=//p' "$bin/../CMakeCache.txt")
[ -n "$version" ] || { echo "FAIL: no VXN_VERSION in the build's cache"; exit 1; }
for program in vxntool vxninst vxndb vxnsim; do
  entry="$program (vxn48) $version"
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
