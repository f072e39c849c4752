#!/usr/bin/env bash
# A file size limit (ulimit -f) is a failed write, as on a full disk, not the
# end of the program: the command-mode READ output and a reinstallation each
# fail with their write error and exit code, leave no temporary behind and
# leave the files there before as they were.
. "$(dirname "$0")/commands_common.bash"
medium=$(cd "$bin/.." && pwd)/medium

# limited BLOCKS OUT COMMAND...: the command under a file size limit of BLOCKS
# KB, its standard output and error into OUT through a pipe (the limit would
# hold for a file there too); its exit code in $status.
limited() {
  local blocks=$1 out=$2
  shift 2
  (ulimit -f "$blocks" && exec "$@") 2>&1 | cat >"$out"
  status=${PIPESTATUS[0]}
}

temporaries() { find "$work/drive_c" -name '*.$$$'; }

case=read-output
stage 3
printf 'kept\r\n' >"$station/DATA/OUTFILE.DAT"
limited 0 "$work/out" env HOME="$work" VXN_DRIVE_C="$work/drive_c" VXN_COM1="$com1" VXN_DIAGNOSTICS=1 \
  "$station/vxntool" READ </dev/null
expect_status 100
grep -qF 'C:\VXN48\DATA\OUTFILE.DAT: writing failed; the file is as it was' "$work/out" ||
  fail "no write failure told: $(cat "$work/out")"
[ "$(cat "$station/DATA/OUTFILE.DAT")" = $'kept\r' ] || fail "the output file changed"
[ -z "$(temporaries)" ] || fail "left behind: $(temporaries)"

case=reinstallation
rm -rf "$work/drive_c"
mkdir -p "$work/drive_c"
cp -r "$medium" "$work/medium"
install_env=(env -u VXN_DRIVE_A HOME="$work" VXN_DRIVE_C="$work/drive_c" VXN_COM1=sim VXN_COM2=sim)
# English and every default, as in install.sh.
printf '1\n\n\n\n\n\n\n\n\n\n\n\n\n\n' >"$work/keys"
"${install_env[@]}" "$work/medium/VXNINST.EXE" <"$work/keys" >"$work/first" 2>&1 ||
  fail "the first installation failed: $(tail -5 "$work/first")"
installed=$(cd "$work/drive_c" && find . -type f -exec md5sum {} + | sort)
# The program (megabytes) cannot be written within 1 MB.
limited 1024 "$work/out" "${install_env[@]}" "$work/medium/VXNINST.EXE" <"$work/keys"
expect_status 1
grep -qF 'Error while writing C:\VXN48\VXNTOOL.EXE' "$work/out" || fail "no write error told: $(tail -5 "$work/out")"
[ -z "$(temporaries)" ] || fail "left behind: $(temporaries)"
[ "$(cd "$work/drive_c" && find . -type f -exec md5sum {} + | sort)" = "$installed" ] ||
  fail "the installed station changed"

finish
