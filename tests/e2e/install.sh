#!/usr/bin/env bash
# Scripted installations from the assembled medium: keys and answer lines come
# from standard input, the outcome is checked in the files and the transcript.
set -u
bin=$1
medium=$(cd "$bin/.." && pwd)/medium
work=$(mktemp -d)
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
failures=0

fail() { echo "FAIL [$case]: $*"; failures=$((failures + 1)); }

# fresh CASE: a new machine with the medium in $src (drive A: by default), C:, B: and two serial ports.
fresh() {
  case=$1
  root=$work/$case
  src=$root/medium
  mkdir -p "$root/c" "$root/b" "$root/home"
  cp -r "$medium" "$src"
  env_vars=(HOME="$root/home" VXN_DRIVE_C="$root/c" VXN_DRIVE_B="$root/b" VXN_COM1=sim VXN_COM2=sim)
}

# run KEYS [VAR=value...]: runs the installer with the keys on standard input.
run() {
  local keys=$1; shift
  printf '%b' "$keys" | (cd "$root" && env -u VXN_DRIVE_A -u VXN_DRIVE_D "${env_vars[@]}" "$@" "$src/VXNINST.EXE") >"$root/out" 2>&1
  status=$?
}

expect_status() { [ "$status" -eq "$1" ] || fail "exit status $status, expected $1"; }
expect_text() { grep -qF -- "$1" "$root/out" || fail "transcript lacks: $1"; }
expect_no_text() { ! grep -qF -- "$1" "$root/out" || fail "transcript shows: $1"; }

# config_field FILE OFFSET SIZE: a field of CONFIG.VXN, text up to its first zero or a number.
config_field() {
  python3 - "$@" <<'PY'
import sys
data = open(sys.argv[1], 'rb').read()
offset, size = int(sys.argv[2]), int(sys.argv[3])
field = data[offset:offset + size]
print(field[0] if size == 1 else field.split(b'\0')[0].decode('cp437'))
PY
}

expect_field() {
  local file=$1 offset=$2 size=$3 want=$4
  local got
  got=$(config_field "$file" "$offset" "$size")
  [ "$got" = "$want" ] || fail "CONFIG.VXN at $offset: '$got', expected '$want'"
}

# The answers in order when every default is taken from drive A: (two languages,
# two serial ports, DEVELOPMENT): language 1 and confirm, display Enter and the
# test text, logging, port, three directories, two names, summary, disk 2, end.
defaults='1\n\n\n\n\n\n\n\n\n\n\n\n\n\n'

# All defaults: the configuration bytes, attributes, the copied files, and
# vxntool started from the installed directory reads the configuration.
fresh defaults
run "$defaults"
expect_status 0
config=$root/c/VXN48/CONFIG.VXN
if [ ! -f "$config" ]; then
  fail "no CONFIG.VXN"
else
  [ "$(stat -c %s "$config")" -eq 271 ] || fail "CONFIG.VXN is not 271 bytes"
  expected=$(python3 - "$src/CONFIG.VXN" <<'PY'
import sys
t = bytearray(open(sys.argv[1], 'rb').read())
def put(o, n, s): t[o:o + n] = s.encode().ljust(n, b'\0')
t[2] = 0
put(3, 80, 'C:\\VXN48\\DATABASE\\'); put(83, 80, 'C:\\VXN48\\DATAFILE\\'); put(163, 80, 'C:\\VXN48\\LOG\\')
put(243, 13, 'VXN48IN.DAT'); put(256, 13, 'VXN48OUT.DAT')
t[269] = 0; t[270] = 0
print(bytes(t).hex())
PY
)
  [ "$(xxd -p "$config" | tr -d '\n')" = "$expected" ] || fail "CONFIG.VXN bytes differ from the expected ones"
  [ -z "$(find "$config" -perm /222)" ] || fail "CONFIG.VXN is writable"
  if attr=$(getfattr --only-values -n user.DOSATTRIB "$config" 2>/dev/null); then
    [ $(( $(echo "$attr" | tr -d '\0') & 3 )) -eq 3 ] || fail "CONFIG.VXN attributes $attr, expected read-only and hidden"
  fi
fi
cmp -s "$src/VXNTOOL.EXE" "$root/c/VXN48/VXNTOOL.EXE" || fail "VXNTOOL.EXE not copied"
for f in DATA.DB PROMPTS.DB; do
  cmp -s "$src/$f" "$root/c/VXN48/DATABASE/$f" || fail "$f not copied"
done
help=$root/c/VXN48/DATABASE/VXNHELP.HLP
cmp -s "$src/VXNHELP.ENG" "$help" || fail "VXNHELP.HLP is not the English help"
[ -z "$(find "$help" -perm /222)" ] || fail "VXNHELP.HLP is writable"
[ -d "$root/c/VXN48/DATAFILE" ] || fail "data file directory not created"
[ ! -e "$root/c/VXN48/LOG" ] || fail "log directory created with logging off"
expect_text "VXN48 Pager Programmer Installation Utility Version 1.3"
expect_text "Please insert disk 2 of the installation set into drive A:"
expect_text "100% copied"
if [ ! -x "$root/c/VXN48/VXNTOOL.EXE" ]; then
  fail "the installed VXNTOOL.EXE cannot be run"
else
  (cd "$root" && HOME="$root/home" VXN_DRIVE_C="$root/c" VXN_COM1=sim "$root/c/VXN48/VXNTOOL.EXE" READ </dev/null >"$root/tool" 2>&1)
  tool=$?
  # 24 and 26: configuration missing or unreadable; 23: database directory
  # missing, or (only with the medium's empty placeholder) no database.
  case $tool in
    24|26) fail "vxntool did not take the installed configuration (exit $tool)" ;;
    23) [ ! -s "$src/DATA.DB" ] || fail "vxntool did not find the installed database (exit 23)" ;;
  esac
fi

# German: its help file, and the code page note for code page 850 on a PC with 437.
fresh german
run '2\n\n\n\n\n\n\n\n\n\n\n\n\n\n'
expect_status 0
cmp -s "$src/VXNHELP.DEU" "$root/c/VXN48/DATABASE/VXNHELP.HLP" || fail "VXNHELP.HLP is not the German help"
expect_text "MODE CON CODEPAGE SELECT=850"

# Start-up checks: literal texts and exit status 1.
fresh old_dos
run "$defaults" VXN_DOS_VERSION=3.10
expect_status 1
expect_text "*** ERROR - Wrong MSDOS version"
fresh too_many_languages
sed -i '0,/^2\r$/s//21\r/' "$src/INSTALL.DAT"
run "$defaults"
expect_status 1
expect_text "This utility supports a maximum of 20 languages"
fresh no_control_file
rm "$src/INSTALL.DAT"
run "$defaults"
expect_status 1
expect_text "*** ERROR - file INSTALL.DAT missing"

# One serial port: no port question, COM1 stored. One language: no menu.
fresh one_port_one_language
python3 - "$src/INSTALL.DAT" <<'PY'
import sys, re
text = open(sys.argv[1], 'rb').read().decode('cp437')
lines = text.split('\r\n')
lines[lines.index('2')] = '1'
lines.remove('DEU'); lines.remove('850')
i = lines.index('DEU'); del lines[i:i + 3]
del lines[lines.index('DEU Meldungen'):]
open(sys.argv[1], 'wb').write('\r\n'.join(lines + ['']).encode('cp437'))
PY
env_vars=(HOME="$root/home" VXN_DRIVE_C="$root/c" VXN_DRIVE_B="$root/b" VXN_COM1=sim)
run '\n\n\n\n\n\n\n\n\n\n\n'
expect_status 0
expect_no_text "Serial port of the optical interface"
expect_no_text "English"
expect_field "$root/c/VXN48/CONFIG.VXN" 270 1 0

# Directory answers: no final backslash, the source drive, a floppy log
# directory, a too long answer; COM2.
fresh directories
long="C:\\\\$(printf 'ABCDEFGH\\\\%.0s' 1 2 3 4 5 6 7 8)ABCDE"
run "1\n\n\n\n22C:\\\\STATION\n$long\n\n\nB:\\\\LOG\nB:\\\\\n\n\n\n\n\n"
expect_status 0
expect_text "The answer is too long."
expect_text "On a floppy drive only the root directory (such as A:\\) may be used."
config=$root/c/STATION/CONFIG.VXN
[ -f "$config" ] || fail "C:\\STATION without its backslash not taken as the installation directory"
[ -f "$config" ] && expect_field "$config" 163 80 'B:\'
[ -f "$config" ] && expect_field "$config" 2 1 1
[ -f "$config" ] && expect_field "$config" 270 1 1

fresh source_drive
run '1\n\n\n\n\n\nD:\\TOOLS\n\n\n\n\n\n\n\n' VXN_DRIVE_D="$root/medium"
expect_status 0
expect_text "That directory is on the drive you are installing from."
expect_no_text "Please insert disk"

# POS: no data file name questions, the default names written.
fresh pos
cp "$src/TEMPLATES/POS.VXN" "$src/CONFIG.VXN"
run '1\n\n\n\n\n\n\n\n\n\n\n\n'
expect_status 0
expect_no_text "Name of the input data file"
expect_field "$root/c/VXN48/CONFIG.VXN" 1 1 0
expect_field "$root/c/VXN48/CONFIG.VXN" 243 13 VXN48IN.DAT
expect_field "$root/c/VXN48/CONFIG.VXN" 256 13 VXN48OUT.DAT

# Escape on the summary: back to the display question with the answers kept.
fresh escape
run '1\n\n\n\n2\nC:\\FIRST\n\n\nC:\\FIRSTLOG\n\n\n\033\n\n2\n\n\n\n\n\n\n\n\n\n'
expect_status 0
[ "$(grep -c 'Choose how the programmer is to use the screen' "$root/out")" -eq 2 ] || fail "display question not asked again"
if [ -f "$root/c/FIRST/CONFIG.VXN" ]; then
  expect_field "$root/c/FIRST/CONFIG.VXN" 163 80 'C:\FIRSTLOG\'
else
  fail "installation directory answer not kept"
fi

# The summary through a pipe, whole: a line longer than the screen's 80
# columns stays one line.
fresh summary
dir='C:\\STATIONS\\NORTHLIN\\BENCHENG\\ENG-M03\\VXN48\\TOOLS'
run "1\n\n\n\n\n\n$dir\n$dir\\DATABASE\n$dir\\DATAFILE\n\n\n\n\n\n"
expect_status 0
summary=$(sed -n '/^Summary of the installation/,/^Press ENTER to install/p' "$root/out")
expected='Summary of the installation

Display mode            as found
Activity logging        off
Serial port             COM1
Installation directory  C:\STATIONS\NORTHLIN\BENCHENG\ENG-M03\VXN48\TOOLS\
Database directory      C:\STATIONS\NORTHLIN\BENCHENG\ENG-M03\VXN48\TOOLS\DATABASE\
Data file directory     C:\STATIONS\NORTHLIN\BENCHENG\ENG-M03\VXN48\TOOLS\DATAFILE\
Input data file         VXN48IN.DAT
Output data file        VXN48OUT.DAT

The files are copied into these directories and the configuration
file CONFIG.VXN is written into the installation directory.


Press ENTER to install with these settings or ESC to change them.'
[ "$summary" = "$expected" ] || fail "summary: $(diff <(echo "$expected") <(echo "$summary"))"

# Input running out ends the installer with 1 and no configuration, saying so
# and naming the directories made; at the disk prompt the copies are removed.
fresh end_of_input
run '1\n\n'
expect_status 1
[ ! -e "$root/c/VXN48/CONFIG.VXN" ] || fail "configuration written"
expect_text "The input ended before the installation was complete; nothing was installed."
expect_text "No directory was made."
fresh end_at_disk_prompt
run '1\n\n\n\n\n\n\n\n\n\n\n\n'
expect_status 1
made='Directories made so far:
  C:\VXN48\
  C:\VXN48\DATABASE\
  C:\VXN48\DATAFILE\'
[ "$(tail -4 "$root/out")" = "$made" ] || fail "not the directories made: $(tail -6 "$root/out")"
[ -z "$(find "$root/c" -type f)" ] || fail "files left: $(find "$root/c" -type f)"

# A drive mapped to a host directory that is missing: the setting named.
fresh missing_drive_directory
env_vars+=(VXN_DRIVE_C="$root/gone")
run '1\n\n\n\n\n\n\n'
expect_status 1
expect_text "Drive C: is VXN_DRIVE_C=$root/gone, a host directory that does not exist."

# No serial port: the error once in the transcript when standard error goes
# with standard output, and on standard error as well when it goes elsewhere.
fresh no_serial_port
# without_ports: the installer with no serial port, no input.
without_ports() {
  (cd "$root" && env -u VXN_DRIVE_A -u VXN_COM1 -u VXN_COM2 HOME="$root/home" VXN_DRIVE_C="$root/c" \
    "$src/VXNINST.EXE" </dev/null)
  status=$?
}
without_ports >"$root/out" 2>&1
expect_status 1
[ "$(grep -c "No serial ports found" "$root/out")" -eq 1 ] || fail "not once in the transcript: $(cat "$root/out")"
without_ports >"$root/out" 2>"$root/err"
expect_status 1
expect_text "*** ERROR - No serial ports found"
errors='vxninst: ERROR - No serial ports found
vxninst: You may only install this program on a machine which
vxninst: is fitted with at least one serial port'
[ "$(cat "$root/err")" = "$errors" ] || fail "standard error: $(cat "$root/err")"

[ "$failures" -eq 0 ] && echo "ok"
exit $((failures > 0))
