#!/usr/bin/env bash
# A request to stop never cuts a programming: a hang-up or SIGTERM sent once
# the pager's image first changes during PROGRAM is held until the command has
# written, verified and logged; the station then ends with exit code 80 and
# the pager is as the input data file says. While it runs, a second station
# on the same home is refused with the reason and the holder's process id.
. "$(dirname "$0")/commands_common.bash"

# wait_until SECONDS COMMAND...: polls the condition until it holds or the
# time is up (false).
wait_until() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}

for signal in TERM HUP; do
  case="SIG$signal in the middle of PROGRAM"
  stage 2
  set_value "$station/DATA/INFILE.DAT" 102 777777
  set_value "$station/DATA/INFILE.DAT" 114 1234560
  (cd "$work" && exec env HOME="$work" VXN_DRIVE_C="$work/drive_c" VXN_COM1="$com1" VXN_DIAGNOSTICS=1 \
    "$station/vxntool" PROGRAM) </dev/null >"$work/first" 2>&1 &
  first=$!
  wait_until 30 test -s "$pager" || fail "the pager was never written: $(cat "$work/first")"

  tool READ
  expect_status 26
  grep -qF "A station is running in $station (process $first)" "$work/out" ||
    fail "the second station gave no reason: $(cat "$work/out")"

  kill -s "$signal" "$first"
  wait "$first"
  status=$?
  expect_status 80
  grep -q "stopped after the command ran to its end" "$work/first" || fail "no stop told: $(cat "$work/first")"
  [ "$(log_records)" -eq 1 ] || fail "$(log_records) log records, expected 1"
  tool RDVERIFY
  expect_status 0
  tool READ
  expect_status 0
  [ "$(value_of "$station/DATA/OUTFILE.DAT" 102)" = 777777 ] || fail "serial number $(value_of "$station/DATA/OUTFILE.DAT" 102)"
  [ "$(value_of "$station/DATA/OUTFILE.DAT" 114)" = 1234560 ] || fail "Master RIC $(value_of "$station/DATA/OUTFILE.DAT" 114)"
done

finish
