#!/usr/bin/env bash
# A FIFO, a directory or a device where the station or the installer reads
# or writes a file is refused at once with the result of a file that cannot
# be opened: nothing hangs (a FIFO with no writer would block an open for
# ever), the entry stays as it was, and the pager is not written.
. "$(dirname "$0")/commands_common.bash"
medium=$(cd "$bin/.." && pwd)/medium

# make_entry KIND PATH: the special entry in place of a file.
make_entry() {
  rm -rf "$2"
  case $1 in
    fifo) mkfifo "$2" ;;
    directory) mkdir "$2" ;;
    device) mknod "$2" c 1 3 ;; # as /dev/null
  esac
}

# kind_of PATH: what the entry is now.
kind_of() {
  case $(stat -c %F "$1") in
    fifo) echo fifo ;;
    directory) echo directory ;;
    "character special file") echo device ;;
    *) stat -c %F "$1" ;;
  esac
}

# FILE (under the station) | COMMAND | exit code | reason told (VXN_DIAGNOSTICS);
# a directory has reasons of its own (the search for the input data file finds
# none: a missing file).
station_cases=(
  "CONFIG.VXN|READ|24|is KIND, not a file"
  "DATABASE/DATA.DB|READ|23|it is KIND, not a file"
  "DATABASE/PROMPTS.DB|PROGRAM PROMPTS|100|it is KIND, not a file"
  "DATA/INFILE.DAT|PROGRAM|26|it is KIND, not a file|20|input data file not found"
  "DATA/OUTFILE.DAT|READ|26|cannot be written: it is KIND, not a file|26|is a directory"
  "LOG/VXN48.LOG|PROGRAM|1|logging is off"
)
kinds=(fifo directory)
mknod "$work/probe" c 1 3 2>/dev/null && kinds+=(device) # making a device node needs the right to
rm -f "$work/probe"

for kind in "${kinds[@]}"; do
  for entry in "${station_cases[@]}"; do
    IFS='|' read -r file command code reason directory_code directory_reason <<<"$entry"
    if [ "$kind" = directory ] && [ -n "$directory_code" ]; then
      code=$directory_code reason=$directory_reason
    fi
    case="$file as a $kind, $command"
    stage 2
    make_entry "$kind" "$station/$file"
    (cd "$work" && HOME="$work" VXN_DRIVE_C="$work/drive_c" VXN_COM1="$com1" VXN_DIAGNOSTICS=1 \
      timeout 60 "$station/vxntool" $command) </dev/null >"$work/out" 2>&1
    status=$?
    expect_status "$code"
    grep -qF "${reason/KIND/a ${kind/fifo/FIFO}}" "$work/out" || fail "no reason \"$reason\": $(cat "$work/out")"
    [ "$(kind_of "$station/$file")" = "$kind" ] || fail "the $kind became a $(kind_of "$station/$file")"
    # PROGRAM PROMPTS programs the parameters before it reads the prompt texts.
    if [ "$file" != LOG/VXN48.LOG ] && [ "$command" != "PROGRAM PROMPTS" ] && [ -f "$pager" ]; then
      fail "the pager was written"
    fi
  done
done

# The installer: its journal in the installation directory and a file of its
# medium.
install_env=(env -u VXN_DRIVE_A HOME="$work" VXN_DRIVE_C="$work/drive_c" VXN_COM1=sim VXN_COM2=sim)
defaults='1\n\n\n\n\n\n\n\n\n\n\n\n\n\n'
for kind in "${kinds[@]}"; do
  case="the installation journal as a $kind"
  rm -rf "$work/drive_c" "$work/medium"
  cp -r "$medium" "$work/medium"
  mkdir -p "$work/drive_c/VXN48"
  make_entry "$kind" "$work/drive_c/VXN48/VXNINST.JNL"
  printf '%b' "$defaults" | (cd "$work" && "${install_env[@]}" timeout 60 "$work/medium/VXNINST.EXE") >"$work/out" 2>&1
  status=$?
  grep -qF "The installation journal C:\\VXN48\\VXNINST.JNL cannot be read" "$work/out" ||
    fail "the journal was not refused: $(tail -5 "$work/out")"
  [ "$status" -ne 124 ] || fail "the installer hung"

  case="the medium's INSTALL.DAT as a $kind"
  rm -rf "$work/drive_c"
  mkdir -p "$work/drive_c"
  make_entry "$kind" "$work/medium/INSTALL.DAT"
  printf '%b' "$defaults" | (cd "$work" && "${install_env[@]}" timeout 60 "$work/medium/VXNINST.EXE") >"$work/out" 2>&1
  status=$?
  expect_status 1
  [ "$(kind_of "$work/medium/INSTALL.DAT")" = "$kind" ] || fail "the $kind became a $(kind_of "$work/medium/INSTALL.DAT")"
  [ ! -e "$work/drive_c/VXN48/CONFIG.VXN" ] || fail "a station was installed"
done

finish
