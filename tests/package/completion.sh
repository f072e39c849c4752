#!/usr/bin/env bash
# Bash completion of the four programs: the candidates offered for a line
# typed up to the cursor, the product names of the station a command serves,
# and every option of vxndb's and vxnsim's --help among them.
set -u
script=$1
bin=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck source=/dev/null
source "$script"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

cat >"$work/candidates.sh" <<'FUNCTION'
# The candidates for LINE, as bash would ask for them: the line split into
# COMP_WORDS at blanks, = and : (COMP_WORDBREAKS), the cursor at its end,
# and the function completing the command (by its name after the last /).
candidates() {
  local line=$1 command=${1%% *}
  COMP_LINE=$line
  COMP_POINT=${#line}
  read -ra COMP_WORDS <<<"$(sed -E 's/([=:])/ \1 /g' <<<"$line")"
  [[ $line == *" " ]] && COMP_WORDS+=("")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  "$(complete -p "${command##*/}" | sed -E 's/.*-F ([^ ]+) .*/\1/')"
  echo "${COMPREPLY[*]}"
}
FUNCTION
# shellcheck source=/dev/null
source "$work/candidates.sh"

mkdir -p "$work/logs"
touch "$work/logs/VXN48.LOG" "$work/logs/P9312251.ARC" "$work/pager.bin"
cd "$work" || exit 1
while IFS='|' read -r line expected; do
  [ -z "$line" ] && continue
  got=$(candidates "$line")
  [ "$got" = "$expected" ] || fail "'$line': '$got', expected '$expected'"
done <<'CASES'
vxntool R|READ RDVERIFY RESET
vxntool re|READ RESET
vxntool PROGRAM |PROMPTS
vxntool program p|PROMPTS
vxntool READ |
vxntool 5|5680QZT 5710QZT
vxntool vxn547|VXN5470
vxntool --v|--version
./VXNTOOL.EXE RD|RDVERIFY
vxninst --|--help --version
vxndb |build dump check log history --help --version
vxndb log --s|--serial --since
vxndb log --product VXN55|VXN5520
vxndb log --serial 12 logs/V|logs/VXN48.LOG
vxndb log logs/P|logs/P9312251.ARC
vxndb build --f|--force
vxnsim --|--rfc2217 --help --version
vxnsim --rfc2217 127.0.0.1:0 cts|cts=on cts=off
vxnsim --rfc2217 127.0.0.1:0 cts=o|on off
vxnsim --rfc2217 127.0.0.1:0 --i|--idle
vxnsim --rfc2217 127.0.0.1:0 --idle 5 bad|badsum
vxnsim --rfc2217 127.0.0.1:0 config=pa|pager.bin
CASES

# A station whose database (on drive D: of its VXNHOST.INI) names VXN5400
# in place of the sample's VXN5470: offered for the station's own program,
# for vxntool with VXN_PROGRAM naming it and for vxndb log with the database
# named; the sample's elsewhere.
export PATH="$bin:$PATH"
station=$work/station/VXN48
mkdir -p "$station" "$work/d/DB"
touch "$station/VXNTOOL.EXE"
{ printf 'x\0\0D:\\DB\\'; head -c 265 /dev/zero; } >"$station/CONFIG.VXN"
printf '; the station\r\n vxn_drive_d = %s \r\n' "$work/d" >"$station/VXNHOST.INI"
vxndb dump "$bin/../database/DATA.DB" | sed 's/name: "VXN5470"/name: "VXN5400"/' >"$work/site.yaml"
vxndb build "$work/site.yaml" "$work/d/DB" >/dev/null || fail "building the station's database"
while IFS='|' read -r environment line expected; do
  got=$(env $environment bash -c 'source "$1"; source "$2"; candidates "$3"' _ "$script" "$work/candidates.sh" "$line")
  [ "$got" = "$expected" ] || fail "$environment '$line': '$got', expected '$expected'"
done <<CASES
HOME=$work|./station/VXN48/VXNTOOL.EXE vxn54|VXN5400
HOME=$work|$station/VXNTOOL.EXE 5|5680QZT 5710QZT
VXN_PROGRAM=$station/VXNTOOL.EXE|vxntool VXN54|VXN5400
HOME=$work|vxntool VXN54|VXN5470
VXN_DRIVE_D=$work/nowhere|./station/VXN48/VXNTOOL.EXE VXN54|VXN5470
HOME=$work|vxndb log --database $work/d/DB/DATA.DB --product VXN54|VXN5400
HOME=$work|vxndb log --database $work/nowhere.db --product VXN54|VXN5470
CASES

for option in $("$bin/vxndb" --help | grep -oE -- '--[a-z-]+' | sort -u); do
  case $option in
    --help | --version) line="vxndb $option" ;;
    --force) line="vxndb build $option" ;;
    --show | --export | --output | --binary | --check) line="vxndb history $option" ;;
    *) line="vxndb log $option" ;;
  esac
  [[ " $(candidates "$line") " == *" $option "* ]] || fail "vxndb: $option of --help is not completed"
done
for word in $("$bin/vxnsim" --help | grep -oE '^  [a-z-]+(=on)?' | sort -u); do
  [[ " $(candidates "vxnsim --rfc2217 127.0.0.1:0 x ${word%%=*}") " == *" ${word%%=*}"* ]] ||
    fail "vxnsim: $word of --help is not completed"
done
for option in $("$bin/vxnsim" --help | grep -oE -- '--[a-z0-9]+' | sort -u); do
  [[ " $(candidates "vxnsim $option") $(candidates "vxnsim --rfc2217 127.0.0.1:0 $option") " == *" $option "* ]] ||
    fail "vxnsim: $option of --help is not completed"
done

[ "$failures" -eq 0 ] || exit 1
echo "ok"
