#!/usr/bin/env bash
# Builds the station and shows its main job on the sample database: the first
# run installs the station from the installation medium into drive C: (kept
# in $HOME/.vxn), then each run programs the simulated pager on COM1 from the
# sample data file and reads it back. The pager keeps what was programmed in
# its image files beside drive C:.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh"
"$top/scripts/build.sh" build

home=${VXN_STATION_HOME:-$HOME/.vxn}
drive_c=$home/drive_c
station=$drive_c/VXN48
medium=$top/build/medium
export VXN_DRIVE_C=$drive_c
export VXN_COM1="sim:config=$home/pager.bin,prompts=$home/prompts.bin"

if [ ! -f "$station/CONFIG.VXN" ]; then
  echo "== Installing the station from $medium into C:\\VXN48 ($drive_c)"
  mkdir -p "$drive_c"
  # Every question answered with its default: language 1, DEVELOPMENT group,
  # C:\VXN48 with its DATABASE, DATAFILE and LOG directories.
  printf '1\n\n\n\n\n\n\n\n\n\n\n\n\n\n' | (cd "$medium" && env -u VXN_DRIVE_A ./VXNINST.EXE) >"$home/install.log" 2>&1 ||
    { cat "$home/install.log"; echo "The installation failed."; exit 1; }
fi
cp "$top/data/samples/INFILE.DAT" "$station/DATAFILE/VXN48IN.DAT"

# run COMMAND...: vxntool in command mode, with its exit code told.
run() {
  echo "== vxntool $*"
  local status=0
  (cd "$station" && ./VXNTOOL.EXE "$@" </dev/null) || status=$?
  echo "exit code $status"
  return $status
}

run PROGRAM
echo "The pager's configuration EEPROM now holds ($home/pager.bin):"
xxd "$home/pager.bin"
run READ
echo "C:\\VXN48\\DATAFILE\\VXN48OUT.DAT, the pager as read:"
cat "$station/DATAFILE/VXN48OUT.DAT"
