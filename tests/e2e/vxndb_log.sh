#!/usr/bin/env bash
# vxndb log as a site administrator runs it: the documented query over a log
# and a pattern for archives that matches nothing, a damaged log (exit 3),
# the CSV read back by Python's csv module, and the one-line usage errors
# (exit 2) and failures (exit 1) of vxndb and vxnsim; -h is help everywhere.
set -u
bin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
mkdir -p "$work/LOG" "$work/odd"

# Two records of 25 December 1993 12:00 UTC and 11:00 (a clock stepped
# back), then a log with ten stray bytes between them.
python3 - "$work" <<'PY'
import struct, sys
work = sys.argv[1]
def record(time, serial, svc, poc, frequency, rics):
    packed = struct.pack("<IBI17s25sI", time, 5, serial, svc, poc, frequency)
    return packed + b"".join(r.to_bytes(3, "little") for r in rics)
first = record(756820800, 12345678, b"01234567890123456", b"0123456789012345678901234", 459125000, range(6))
second = record(756817200, 42, b"02", b"", 153000000, [9] * 6)
open(work + "/LOG/VXN48.LOG", "wb").write(first + second)
open(work + "/odd/a,\"b\".LOG", "wb").write(first)
open(work + "/LOG/DAMAGED.LOG", "wb").write(first + b"\xff" * 10 + second)
PY

run() { # run EXPECTED-STATUS COMMAND...: the status, standard error in $work/err
  local expected=$1 status=0
  shift
  "$@" > "$work/out" 2> "$work/err" < /dev/null || status=$?
  [ "$status" = "$expected" ] || fail "$*: exit $status, expected $expected: $(cat "$work/err")"
}

export TZ=UTC
cd "$work"
run 0 "$bin/vxndb" log --serial 12345678 LOG/VXN48.LOG LOG/P*.ARC
[ -s "$work/err" ] && fail "an unmatched pattern beside a log was reported: $(cat "$work/err")"
grep -q "^25-12-93 12:00 " "$work/out" || fail "the query listed: $(cat "$work/out")"
run 1 "$bin/vxndb" log LOG/P*.ARC
[ "$(cat "$work/err")" = "vxndb: LOG/P*.ARC: no file matches" ] || fail "an unmatched pattern alone: $(cat "$work/err")"
run 0 "$bin/vxndb" log 'LOG/VXN*.LOG'
[ "$(wc -l < "$work/out")" = 2 ] || fail "a quoted pattern listed: $(cat "$work/out")"
run 1 "$bin/vxndb" log nonexistent.LOG
[ "$(cat "$work/err")" = "vxndb: nonexistent.LOG: No such file or directory" ] || fail "missing file: $(cat "$work/err")"
run 3 "$bin/vxndb" log LOG/DAMAGED.LOG
[ "$(cat "$work/err")" = "vxndb: LOG/DAMAGED.LOG: offset 73: damaged record (product type 255), 10 bytes skipped" ] ||
  fail "damage reported as: $(cat "$work/err")"
[ "$(cut -c1-14 "$work/out" | tr '\n' ' ')" = "25-12-93 11:00 25-12-93 12:00 " ] || fail "damaged log listed: $(cat "$work/out")"

# The CSV through a real CSV reader: every column as the station shows it.
run 0 "$bin/vxndb" log --csv LOG/VXN48.LOG 'odd/a,"b".LOG'
python3 - "$work/out" <<'PY' || fail "CSV read back: $(cat "$work/out")"
import csv, sys
rows = list(csv.DictReader(open(sys.argv[1], newline="")))
assert [r["file"] for r in rows] == ["LOG/VXN48.LOG", "LOG/VXN48.LOG", 'odd/a,"b".LOG'], rows
assert [r["time"] for r in rows] == ["1993-12-25 11:00:00", "1993-12-25 12:00:00", "1993-12-25 12:00:00"], rows
first = rows[1]
assert first["service code"] == "01:23456:789012:34:56", first
assert first["option code"] == "01234.56789.01234.56789.01234", first
assert first["frequency"] == "459.125000 MHz", first
assert first["serial number"] == "12345678" and first["upsw/bzid"] == "5", first
assert rows[0]["service code"] == "02:-----:------:--:--" and rows[0]["frequency"] == "153.000000 MHz", rows[0]
PY

# Usage errors: exit 2, one line naming the argument and pointing to --help.
usage_error() { # usage_error PROGRAM ARGUMENT-NAMED ARGUMENT...
  local program=$1 named=$2
  shift 2
  run 2 "$bin/$program" "$@"
  [ "$(wc -l < "$work/err")" = 1 ] && grep -qF -- "$program: $named" "$work/err" &&
    grep -qF -- "$program --help" "$work/err" || fail "$program $*: $(cat "$work/err")"
}
usage_error vxndb "-s: not an option" log -s 1 LOG/VXN48.LOG
usage_error vxndb "--product takes NAME" log --product "" LOG/VXN48.LOG
usage_error vxndb "--serial x: not a serial number" log --serial x LOG/VXN48.LOG
usage_error vxndb "log takes at least one FILE" log --csv
usage_error vxndb "frobnicate: not a command" frobnicate
usage_error vxndb "check takes" check
usage_error vxnsim "--bogus: not an option" --bogus
usage_error vxnsim "--idle 0: not a number" --rfc2217 127.0.0.1:0 --idle 0
usage_error vxnsim "--rfc2217 192.0.2.1:7000: only a loopback address" --rfc2217 192.0.2.1:7000
usage_error vxnsim "option \"drop=2\" not understood" --rfc2217 127.0.0.1:0 drop=2
run 1 "$bin/vxnsim" --rfc2217 127.0.0.1:0 "config=$work/missing/pager.bin"
grep -qF "vxnsim: $work/missing/pager.bin.new: No such file or directory" "$work/err" || fail "vxnsim image: $(cat "$work/err")"

for program in vxntool vxninst vxndb vxnsim; do
  run 0 "$bin/$program" -h
  grep -q "^usage: $program" "$work/out" || fail "$program -h: $(cat "$work/out")"
done
[ "$failures" -eq 0 ] || exit 1
echo "ok"
