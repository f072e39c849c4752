#!/usr/bin/env bash
# Builds the station and starts it on the sample database with a simulated
# pager on COM1. The first run installs the station from the installation
# medium into drive C: (kept in $HOME/.vxn, or $VXN_STATION_HOME); the pager
# keeps what is programmed into it in its image files beside drive C: (a new
# one is first programmed from the sample data file).
#
#   ./scripts/station.sh            the interactive station
#   ./scripts/station.sh READ       one command in command mode (also PROGRAM,
#                                   PROGRAM PROMPTS, RDVERIFY, RESET)
#
# With standard input not a terminal the station takes its keys from it, one
# byte a key, and ends when they run out, so it can be scripted.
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

# Installed on the first run, and again when the build has changed the
# program or the database.
if [ ! -f "$station/CONFIG.VXN" ] || ! cmp -s "$medium/VXNTOOL.EXE" "$station/VXNTOOL.EXE" ||
  ! cmp -s "$medium/DATA.DB" "$station/DATABASE/DATA.DB"; then
  echo "== Installing the station from $medium into C:\\VXN48 ($drive_c)"
  mkdir -p "$drive_c"
  # Every question answered with its default: language 1, DEVELOPMENT group,
  # C:\VXN48 with its DATABASE, DATAFILE and LOG directories.
  printf '1\n\n\n\n\n\n\n\n\n\n\n\n\n\n' | (cd "$medium" && env -u VXN_DRIVE_A ./VXNINST.EXE) >"$home/install.log" 2>&1 ||
    { cat "$home/install.log"; echo "The installation failed."; exit 1; }
fi
# The sample data file as the station's input file (command mode, Shift-F7).
cp "$top/data/samples/INFILE.DAT" "$station/DATAFILE/VXN48IN.DAT"

cd "$station"
# A new simulated pager is erased; it is programmed once from the sample data
# file, so that reading it shows a real pager.
if [ ! -f "$home/pager.bin" ]; then
  echo "== Programming the new simulated pager from the sample data file"
  ./VXNTOOL.EXE PROGRAM </dev/null || { echo "Programming the simulated pager failed (exit code $?)."; exit 1; }
fi
exec ./VXNTOOL.EXE "$@"
