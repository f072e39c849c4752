#!/usr/bin/env bash
# Builds the station's programs and installation medium and starts the
# station on the sample database with a simulated pager on COM1. The first
# run installs the station from the medium into drive C: (kept in
# $HOME/.vxn, or $VXN_STATION_HOME) with logging on; a later run after a
# rebuild updates the installed program, database and help files and keeps
# the configuration file. The pager keeps what is programmed into it in its
# image files beside drive C: (a new one is first programmed from the input
# data file).
#
#   ./scripts/station.sh            the interactive station
#   ./scripts/station.sh READ       one command in command mode (also PROGRAM,
#                                   PROGRAM PROMPTS, RDVERIFY, RESET)
#
# With standard input not a terminal the station takes its keys from it, one
# byte a key, and ends when they run out, so it can be scripted.
# VXN_STATION_BUILD names the build tree (default: build in the source tree).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${VXN_STATION_BUILD:-build}
[[ $build = /* ]] || build=$top/$build
"$top/scripts/setup.sh" --station
"$top/scripts/build.sh" "$build" -- vxntool vxninst vxndb vxnsim vxn_medium

home=${VXN_STATION_HOME:-$HOME/.vxn}
drive_c=$home/drive_c
station=$drive_c/VXN48
config=$station/CONFIG.VXN
medium=$build/medium
export VXN_DRIVE_C=$drive_c
export VXN_COM1="sim:config=$home/pager.bin,prompts=$home/prompts.bin"

if [ ! -f "$config" ]; then
  echo "== Installing the station from $medium into C:\\VXN48 ($drive_c)"
  mkdir -p "$drive_c"
  # The answers: language 1 and its confirmation, the display mode as found
  # and its test text, 2 (logging on), then every default: C:\VXN48 with its
  # DATABASE, DATAFILE and LOG directories, VXN48IN.DAT and VXN48OUT.DAT; the
  # summary, disk 2 and the closing notes.
  printf '1\n\n\n\n2\n\n\n\n\n\n\n\n\n' | (cd "$medium" && env -u VXN_DRIVE_A ./VXNINST.EXE) >"$home/install.log" 2>&1 ||
    { cat "$home/install.log"; echo "The installation failed."; exit 1; }
fi

# config_text OFFSET SIZE: a text field of CONFIG.VXN, up to its first zero byte.
config_text() { dd if="$config" bs=1 skip="$1" count="$2" status=none | tr '\0' '\n' | sed -n 1p; }
# host_path DOS_PATH: the host path of a DOS path through the drive settings.
host_path() {
  local setting=VXN_DRIVE_${1:0:1} rest=${1:3}
  [ -n "${!setting:-}" ] || { echo "No host directory stands for drive ${1:0:2} ($setting)." >&2; return 1; }
  echo "${!setting}/${rest//\\//}"
}
database=$(host_path "$(config_text 3 80)")
input_file=$(host_path "$(config_text 83 80)")$(config_text 243 13)

# After a rebuild the installed files that differ from the medium's are
# replaced, all or none, as the installer does: each is copied beside its
# target under a temporary name with the target's permissions (the help file
# is read-only), and they are renamed into place only when every copy is
# made. CONFIG.VXN is not touched. The files are those of the installer's
# list, the help file in English as the first run installs it.
update_installed_files() {
  local sources=(VXNTOOL.EXE DATA.DB PROMPTS.DB VXNHELP.ENG)
  local targets=("$station/VXNTOOL.EXE" "$database/DATA.DB" "$database/PROMPTS.DB" "$database/VXNHELP.HLP")
  local changed=() temporaries=() i
  for i in "${!sources[@]}"; do
    cmp -s "$medium/${sources[i]}" "${targets[i]}" || changed+=("$i")
  done
  [ ${#changed[@]} -gt 0 ] || return 0
  echo "== Updating the installed program, database and help files from $medium (CONFIG.VXN kept)"
  for i in "${changed[@]}"; do
    temporaries[i]=$(dirname "${targets[i]}")/VXNU000$i.\$\$\$
    cp -T "$medium/${sources[i]}" "${temporaries[i]}" &&
      { [ ! -e "${targets[i]}" ] || chmod --reference="${targets[i]}" "${temporaries[i]}"; } ||
      { rm -f "${temporaries[@]}"; echo "The update failed; the installed station is as it was."; exit 1; }
  done
  for i in "${changed[@]}"; do
    mv -fT "${temporaries[i]}" "${targets[i]}"
  done
}
update_installed_files

# The sample data file as the station's input file when it has none.
[ -e "$input_file" ] || cp "$top/data/samples/INFILE.DAT" "$input_file"

cd "$station"
# A new simulated pager is erased; it is programmed once from the input data
# file, so that reading it shows a real pager.
if [ ! -f "$home/pager.bin" ]; then
  echo "== Programming the new simulated pager from the input data file"
  ./VXNTOOL.EXE PROGRAM </dev/null || { echo "Programming the simulated pager failed (exit code $?)."; exit 1; }
fi
exec ./VXNTOOL.EXE "$@"
