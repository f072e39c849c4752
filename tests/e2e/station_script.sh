#!/usr/bin/env bash
# The README's station script on a new station home, kept as an operator
# keeps it: the input data file as the operator edited it is what PROGRAM
# programs and stays as it is; an installed program that differs from the
# medium (as after a rebuild) is updated and CONFIG.VXN is left alone; the
# log holds the programming. The script builds the tree under test, which
# is up to date when the tests run.
. "$(dirname "$0")/commands_common.bash"
build=$(cd "$bin/.." && pwd)
input=$station/DATAFILE/VXN48IN.DAT
output=$station/DATAFILE/VXN48OUT.DAT
config=$station/CONFIG.VXN

# station ARGS...: the station script with its home in $work (drive C: and
# the pager images as commands_common.bash lays them out).
station() {
  HOME=$work VXN_STATION_HOME=$work VXN_STATION_BUILD=$build "$src/scripts/station.sh" "$@" </dev/null >"$work/out" 2>&1
  status=$?
  [ "$status" -eq 0 ] || fail "station.sh $* ended $status: $(tail -5 "$work/out")"
}

case=first_start
station READ
[ "$(value_of "$output" 102)" = 123456 ] || fail "serial number read '$(value_of "$output" 102)', expected the sample's 123456"

case=edited_input_and_rebuild
set_value "$input" 102 777777
cp "$input" "$work/edited"
cp "$config" "$work/config"
config_file=$(stat -c %i "$config")
echo rebuilt >>"$station/VXNTOOL.EXE"
station PROGRAM
cmp -s "$input" "$work/edited" || fail "the edited input data file was changed"
cmp -s "$build/medium/VXNTOOL.EXE" "$station/VXNTOOL.EXE" || fail "the installed program was not updated"
cmp -s "$config" "$work/config" || fail "CONFIG.VXN changed"
[ "$(stat -c %i "$config")" = "$config_file" ] || fail "CONFIG.VXN was written anew"
station READ
[ "$(value_of "$output" 102)" = 777777 ] || fail "serial number read '$(value_of "$output" 102)', expected the edited 777777"

case=log
if ! "$bin/vxndb" log --database "$station/DATABASE/DATA.DB" "$station/LOG/VXN48.LOG" >"$work/log" 2>&1; then
  fail "vxndb log failed: $(cat "$work/log")"
elif ! grep -q ' 7/7/7777 ' "$work/log"; then
  fail "no log record of serial 777777: $(cat "$work/log")"
fi

finish
