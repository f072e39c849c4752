# Shared by the command-mode end-to-end scripts (sourced with BIN_DIR
# SOURCE_DIR): a fresh station on drive C: with CONFIG.VXN, the sample
# database and the sample data file, COM1 on the simulated pager with its
# EEPROM images kept in files between runs.
set -u
bin=$1
src=$2
database=$(cd "$bin/.." && pwd)/database
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
station=$work/drive_c/VXN48
pager=$work/pager.bin
prompts=$work/prompts.bin
failures=0

fail() { echo "FAIL [$case]: $*"; failures=$((failures + 1)); }
finish() { [ "$failures" -eq 0 ] && echo ok; exit $((failures > 0)); }

# stage GROUP: a new station for the user group (0 POS ... 3 DEVELOPMENT),
# logging on, an erased pager.
stage() {
  rm -rf "$work/drive_c" "$pager" "$prompts"
  mkdir -p "$station/DATABASE" "$station/DATA" "$station/LOG"
  cp "$bin/vxntool" "$station/"
  cp "$database/DATA.DB" "$database/PROMPTS.DB" "$station/DATABASE/"
  cp "$src/data/samples/INFILE.DAT" "$station/DATA/INFILE.DAT"
  python3 - "$station/CONFIG.VXN" "$1" <<'PY'
import sys
def text(value, size): return value.encode().ljust(size, b'\0')
config = bytes([0x1A, int(sys.argv[2]), 1]) + text('C:\\VXN48\\DATABASE\\', 80) + text('C:\\VXN48\\DATA\\', 80) \
    + text('C:\\VXN48\\LOG\\', 80) + text('INFILE.DAT', 13) + text('OUTFILE.DAT', 13) + bytes([0, 0])
open(sys.argv[1], 'wb').write(config)
PY
  com1="sim:config=$pager,prompts=$prompts"
}

# tool ARGS...: runs vxntool in command mode; its exit code in $status.
tool() {
  (cd "$work" && HOME="$work" VXN_DRIVE_C="$work/drive_c" VXN_COM1="$com1" "$station/vxntool" "$@") \
    </dev/null >"$work/out" 2>&1
  status=$?
}

expect_status() { [ "$status" -eq "$1" ] || fail "exit code $status, expected $1"; }

# The value column of an item's line in a data file.
value_of() { sed -n "s/^$2 .\{34\} *\([^ ]*\).*/\1/p" "$1" | tr -d '\r'; }

# set_value FILE ITEM VALUE: changes an item's value in a data file.
set_value() {
  python3 - "$@" <<'PY'
import sys
path, item, value = sys.argv[1], sys.argv[2], sys.argv[3]
lines = open(path, 'rb').read().decode('cp437').split('\r\n')
lines = [l[:39] + value if l.startswith(item + ' ') else l for l in lines]
open(path, 'wb').write('\r\n'.join(lines).encode('cp437'))
PY
}

# hex FILE FIRST COUNT: bytes of an image file as hex.
hex() { xxd -p -s "$2" -l "$3" "$1" | tr -d '\n'; }

log_records() { local size; size=$(stat -c %s "$station/LOG/VXN48.LOG" 2>/dev/null || echo 0); echo $((size / 73)); }
