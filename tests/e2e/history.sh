#!/usr/bin/env bash
# The pager history in command mode against the simulated pager: what a
# command overwrote is kept before its first write and can be put back;
# a history that cannot be written stops the command before it writes.
. "$(dirname "$0")/commands_common.bash"
vxndb=$bin/vxndb

# field RECORD NAME: a field of a history record file (the format of
# docs/history-format.md), as hex for the images.
field() {
  python3 - "$1" "$2" <<'PY'
import struct, sys
data = open(sys.argv[1], 'rb').read()
state, command, mode, group, started, ended, result, code, product, serial, build, rows_before = \
    struct.unpack_from('<BBBBIIhBBIHB', data, 8)
fields = {'state': state, 'command': command, 'exit': code, 'serial': serial, 'rows_before': rows_before,
          'before': data[31:95].hex(), 'rows_after': data[95], 'after': data[96:160].hex(),
          'places': struct.unpack_from('<H', data, 160)[0]}
count = fields['places']
places = [data[162 + 37 * i:162 + 37 * (i + 1)] for i in range(count)]
fields['prompts_before'] = ' '.join('%02x:%04x:%s' % (p[0], struct.unpack_from('<H', p, 1)[0], p[5:5 + p[3]].hex())
                                    for p in places if p[4] & 1)
print(fields[sys.argv[2]])
PY
}
# The six bytes of each row of a 64-byte image, as the pager holds them.
rows() { python3 -c "import sys; d=bytes.fromhex(sys.argv[1]); print(''.join(d[r*8:r*8+6].hex() for r in range(8)))" "$1"; }
records() { ls "$station/HISTORY" 2>/dev/null | grep -c '\.HIS$'; }
last_record() { ls "$station/HISTORY"/*.HIS | tail -1; }

case=program-keeps-before-and-after
stage 3
tool PROGRAM
expect_status 0
first=$(hex "$pager" 0 64)
tool READ
cp "$station/DATA/OUTFILE.DAT" "$work/first.dat"
set_value "$station/DATA/INFILE.DAT" 102 7777
set_value "$station/DATA/INFILE.DAT" 114 0013959
tool PROGRAM
expect_status 0
record=$(last_record)
[ "$(records)" -eq 2 ] || fail "$(records) history records, expected 2"
[ "$(field "$record" state)" = 2 ] || fail "the record is not completed"
[ "$(field "$record" rows_before)" = 255 ] || fail "not every row kept before the command"
[ "$(rows "$(field "$record" before)")" = "$(rows "$first")" ] || fail "before is not what the pager held"
[ "$(rows "$(field "$record" after)")" = "$(rows "$(hex "$pager" 0 64)")" ] || fail "after is not what the pager holds"
[ "$(field "$record" serial)" = 123456 ] || fail "serial $(field "$record" serial) kept, expected 123456"

case=export-before-puts-the-pager-back
"$vxndb" history --export before 2 --output "$work/before.dat" --database "$station/DATABASE/DATA.DB" \
  "$station/HISTORY" 2>"$work/err" || fail "export failed: $(cat "$work/err")"
cmp -s "$work/before.dat" "$work/first.dat" || fail "the exported state is not the READ before the command"
cp "$work/before.dat" "$station/DATA/INFILE.DAT"
tool PROGRAM
expect_status 0
tool READ
cmp -s "$station/DATA/OUTFILE.DAT" "$work/first.dat" || fail "the pager was not put back"
[ "$(hex "$pager" 0 64)" = "$first" ] || fail "the pager's image is not as it was"

case=show-marks-the-differences
"$vxndb" history --show 2 --database "$station/DATABASE/DATA.DB" "$station/HISTORY" >"$work/show"
grep -q '^- 102 Serial Number  *123456' "$work/show" && grep -q '^+ 102 Serial Number  *7777' "$work/show" ||
  fail "serial not shown as changed: $(cat "$work/show")"
grep -q '^  101 Product Type' "$work/show" || fail "an unchanged item is marked"

case=stray-write-seen-by-read
python3 - "$pager" <<'PY'
import sys
data = bytearray(open(sys.argv[1], 'rb').read())
data[16] ^= 0x01  # row 16 changed behind the station's back
open(sys.argv[1], 'wb').write(data)
PY
VXN_DIAGNOSTICS=1 tool READ
expect_status 0
grep -q 'row 16 reads .*history record 0000000[0-9] left' "$work/out" || fail "the difference is not told: $(cat "$work/out")"

case=prompts-kept-byte-for-byte
stage 3
tool PROGRAM
held=$(python3 -c "import sys; print(open(sys.argv[1],'rb').read().hex())" "$prompts")
tool PROGRAM PROMPTS
expect_status 0
record=$(last_record)
[ -n "$(field "$record" prompts_before)" ] || fail "no prompt place kept"
for place in $(field "$record" prompts_before); do
  IFS=: read -r bus address bytes <<<"$place"
  offset=$((0x$address)) # from the base bus address the image starts at
  [ "${held:$((offset * 2)):${#bytes}}" = "$bytes" ] || fail "place $bus:$address kept as $bytes"
done

case=cut-leaves-the-before-state
stage 3
(cd "$work" && HOME="$work" VXN_DRIVE_C="$work/drive_c" VXN_COM1="$com1" exec "$station/vxntool" PROGRAM) \
  </dev/null >/dev/null 2>&1 &
command=$!
for _ in $(seq 600); do
  [ -s "$station/HISTORY/00000001.HIS" ] && break
  sleep 0.05
done
kill -9 "$command"
wait "$command" 2>/dev/null
[ "$(field "$station/HISTORY/00000001.HIS" state)" = 1 ] || fail "the record of the cut command is not open"
[ "$(field "$station/HISTORY/00000001.HIS" rows_before)" = 255 ] || fail "the state before is not on disk"
"$vxndb" history "$station/HISTORY" | grep -q '^00000001 .* open ' || fail "the listing does not show it open"

case=history-not-writable-stops-the-command
stage 3
tool PROGRAM
image=$(hex "$pager" 0 64)
rm -rf "$station/HISTORY"
echo not a directory >"$station/HISTORY"
set_value "$station/DATA/INFILE.DAT" 102 4242
VXN_DIAGNOSTICS=1 tool PROGRAM
expect_status 26
[ "$(hex "$pager" 0 64)" = "$image" ] || fail "the pager was changed without its history"
grep -q 'HISTORY.*cannot be written.*the pager was not changed' "$work/out" || fail "no reason told: $(cat "$work/out")"
[ "$(log_records)" -eq 1 ] || fail "the refused command was logged"
rm "$station/HISTORY"
# A full disk: no file may grow.
(ulimit -f 0 && VXN_DIAGNOSTICS=1 tool PROGRAM && exit "$status")
status=$?
expect_status 26
[ "$(hex "$pager" 0 64)" = "$image" ] || fail "the pager was changed on a full disk"
VXN_HISTORY=off tool PROGRAM
expect_status 0
[ "$(records)" -eq 0 ] || fail "VXN_HISTORY=off still wrote a record"

case=limit-keeps-the-last-record-of-each-pager
stage 3
tool PROGRAM
for ric in 0000011 0000012 0000013; do
  set_value "$station/DATA/INFILE.DAT" 114 "$ric"
  VXN_HISTORY_LIMIT=2 tool PROGRAM
done
"$vxndb" history "$station/HISTORY" | cut -c1-8 >"$work/list"
[ "$(tr '\n' ' ' <"$work/list")" = "00000001 00000004 " ] ||
  fail "kept $(tr '\n' ' ' <"$work/list"), expected the erased pager's only record and the last of 123456"

case=queries-over-two-stations
stage 3
tool PROGRAM
set_value "$station/DATA/INFILE.DAT" 114 0013959
tool PROGRAM
cp -r "$station/HISTORY" "$work/first-station"
stage 3
set_value "$station/DATA/INFILE.DAT" 102 555
tool PROGRAM
tool PROGRAM
database=$station/DATABASE/DATA.DB
while IFS='|' read -r options expected; do
  # shellcheck disable=SC2086 # the options are words
  got=$("$vxndb" history --database "$database" $options "$work/first-station" "$station/HISTORY" |
    awk '{ print $1 }' | tr '\n' ' ')
  [ "$got" = "$expected" ] || fail "history $options: $got, expected $expected"
done <<'TABLE'
|1/00000001 1/00000002 2/00000001 2/00000002 
--serial 123456|1/00000002 
--serial 555|2/00000002 
--serial 16777215|1/00000001 2/00000001 
--product 5710QZT|1/00000002 2/00000002 
--ric 1234567 --serial 555|2/00000002 
--since 2999-01-01|
TABLE
"$vxndb" history --csv --serial 555 "$work/first-station" "$station/HISTORY" >"$work/csv"
python3 - "$work/csv" <<'PY' || fail "the CSV does not read back: $(cat "$work/csv")"
import csv, sys
rows = list(csv.DictReader(open(sys.argv[1], newline='')))
assert [r['id'] for r in rows] == ['2/00000002'], rows
assert rows[0]['serial number'] == '555' and rows[0]['command'] == 'PROGRAM' and rows[0]['exit code'] == '0', rows
PY
"$vxndb" history --show 9 --database "$database" "$station/HISTORY" 2>"$work/err" && fail "a missing id was shown"
"$vxndb" history --export sideways 1 --output x "$station/HISTORY" 2>"$work/err"
[ $? -eq 2 ] || fail "a bad --export is not a usage error"
head -c 100 "$work/first-station/00000001.HIS" >"$station/HISTORY/00000003.HIS"
"$vxndb" history --check "$station/HISTORY" 2>"$work/err"
[ $? -eq 3 ] && grep -q '00000003.HIS: offset 0: ' "$work/err" || fail "a torn record is not reported: $(cat "$work/err")"
[ "$("$vxndb" history "$station/HISTORY" 2>/dev/null | wc -l)" -eq 2 ] || fail "the good records are not all listed"

finish
