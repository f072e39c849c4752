#!/usr/bin/env bash
# The Debian package: built from the build tree, its file list and
# dependencies, and, unpacked into a temporary root, each program's
# --version, each manual page (rendered in 80 columns without warnings or a
# wider line, naming every option of its program's --help), vxntool's word on
# a missing station and a station installed from the packaged medium.
set -u
build=$1
source=$2
work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; echo "FAIL: cpack"; exit 1; }
debs=("$work"/out/vxn48_*.deb)
[ -f "${debs[0]}" ] || { ls "$work/out"; echo "FAIL: no vxn48_*.deb"; exit 1; }
deb=${debs[0]}

dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|; s|/$||' >"$work/files"
for path in /usr/bin/vxntool /usr/bin/vxninst /usr/bin/vxndb /usr/bin/vxnsim \
  /usr/share/vxn48/medium/VXNINST.EXE /usr/share/vxn48/medium/VXNTOOL.EXE /usr/share/vxn48/medium/DATA.DB \
  /usr/share/vxn48/medium/PROMPTS.DB /usr/share/vxn48/medium/INSTALL.DAT /usr/share/vxn48/medium/CONFIG.VXN \
  /usr/share/vxn48/medium/VXNHELP.ENG /usr/share/vxn48/medium/VXNHELP.DEU /usr/share/vxn48/medium/TEMPLATES/POS.VXN \
  /usr/share/vxn48/vxn48.yaml /usr/share/vxn48/samples/INFILE.DAT \
  /usr/share/doc/vxn48/README.md /usr/share/doc/vxn48/user-guide.md /usr/share/doc/vxn48/site.md \
  /usr/share/doc/vxn48/host-settings.md /usr/share/doc/vxn48/examples/60-vxn48-optical-interface.rules \
  /usr/share/man/man1/vxntool.1.gz /usr/share/man/man1/vxninst.1.gz /usr/share/man/man1/vxndb.1.gz \
  /usr/share/man/man1/vxnsim.1.gz /usr/share/man/man7/vxn48-hosts.7.gz \
  /usr/share/bash-completion/completions/vxntool /usr/share/bash-completion/completions/vxndb \
  /usr/share/bash-completion/completions/vxnsim /usr/share/bash-completion/completions/vxninst; do
  grep -qx "$path" "$work/files" || fail "the package lacks $path"
done
# Nothing outside /usr: no configuration files, removal leaves nothing.
grep -v -e '^/usr' -e '^/$' -e '^$' "$work/files" | while read -r path; do echo "FAIL: $path outside /usr"; done |
  grep . && failures=$((failures + 1))

depends=$(dpkg-deb -f "$deb" Depends)
for package in libserialport0 libncursesw6 libyaml-cpp0.7; do
  grep -qE "(^|, )$package( |,|$)" <<<"$depends" || fail "Depends lacks $package: $depends"
done

root=$work/root
dpkg-deb -x "$deb" "$root"
for entry in vxntool:vxntool vxninst:vxninst vxndb:vxndb vxnsim:vxnsim medium/VXNTOOL.EXE:vxntool \
  medium/VXNINST.EXE:vxninst; do
  program=${entry%%:*} name=${entry##*:}
  path=$root/usr/bin/$program
  [[ $program == medium/* ]] && path=$root/usr/share/vxn48/$program
  expected=$("$build/bin/$name" --version)
  [ "$("$path" --version 2>&1)" = "$expected" ] || fail "$program --version: $("$path" --version 2>&1)"
done
for program in usr/bin/vxntool usr/share/vxn48/medium/VXNTOOL.EXE usr/share/vxn48/medium/VXNINST.EXE; do
  readelf -S "$root/$program" | grep -q '\.debug_info' && fail "$program is not stripped"
done

# Each page renders without warnings and names every option of --help (in
# the page's source an option's dashes are written \-).
page_source() { zcat "$root/usr/share/man/man$2/$1.$2.gz" | sed 's/\\-/-/g; s/\\fB//g; s/\\fR//g; s/\\fI//g'; }
for page in vxntool.1 vxninst.1 vxndb.1 vxnsim.1 vxn48-hosts.7; do
  name=${page%.*} section=${page##*.}
  rendered=$(MANWIDTH=80 man --warnings -l "$root/usr/share/man/man$section/$page.gz" 2>"$work/warnings")
  [ -s "$work/warnings" ] && fail "man -l $page: $(cat "$work/warnings")"
  wide=$(python3 -c 'import sys; print("".join(l for l in sys.stdin if len(l.rstrip("\n")) > 80), end="")' <<<"$rendered")
  [ -n "$wide" ] && fail "man -l $page: lines wider than 80 columns: $wide"
  grep -q "^NAME" <<<"$rendered" || fail "man -l $page rendered no NAME section"
  [ "$section" = 1 ] || continue
  help=$("$root/usr/bin/$name" --help)
  words=$(grep -oE -- '--[a-z0-9-]+' <<<"$help")
  [ "$name" = vxntool ] && words+=" READ PROGRAM PROMPTS RDVERIFY RESET 5680QZT 5710QZT"
  [ "$name" = vxnsim ] && words+=" $(grep -oE '^  [a-z-]+' <<<"$help")"
  [ "$name" = vxndb ] && words+=" build dump check log"
  for word in $words; do
    page_source "$name" "$section" | grep -qF -- "$word" || fail "$page does not name $word of $name --help"
  done
done
for setting in $(grep -oE 'VXN_[A-Z0-9_]+' "$source/docs/host-settings.md" | sort -u); do
  page_source vxn48-hosts 7 | grep -qF "$setting" || fail "vxn48-hosts.7 does not name $setting"
done

# vxntool from the PATH finds no station and names the packaged medium.
medium=$root/usr/share/vxn48/medium
output=$(cd "$work" && HOME=$work "$root/usr/bin/vxntool" </dev/null 2>&1)
status=$?
[ "$status" -eq 24 ] || fail "vxntool without a station: exit code $status"
for line in /dev/ttyUSB0 sim; do
  tr -d '\n' <<<"$output" | grep -qF "cd $medium && VXN_COM1=$line ./VXNINST.EXE" ||
    fail "vxntool without a station: $output"
done

# A station installed from the medium as the package leaves it, read-only;
# a pager programmed there from the packaged sample data file is found in
# its log by serial number and by RIC.
chmod -R a-w "$medium"
mkdir -p "$work/drive_c"
station=$work/drive_c/VXN48
export HOME=$work VXN_COM1=sim VXN_DRIVE_C=$work/drive_c
# English, logging on (2), every other answer its default.
(cd "$medium" && printf '1\n\n\n\n2\n\n\n\n\n\n\n\n\n\n\n' | ./VXNINST.EXE >"$work/install.log" 2>&1) ||
  fail "installing from the packaged medium: $(tail -5 "$work/install.log")"
cp "$root/usr/share/vxn48/samples/INFILE.DAT" "$station/DATAFILE/VXN48IN.DAT"
(cd "$station" && ./VXNTOOL.EXE PROGRAM </dev/null)
status=$?
[ "$status" -eq 0 ] || fail "PROGRAM in the installed station: exit code $status"
for query in "--serial 123456" "--ric 1234567"; do
  # shellcheck disable=SC2086
  listed=$("$root/usr/bin/vxndb" log --database "$station/DATABASE/DATA.DB" $query "$station/LOG/VXN48.LOG")
  grep -q "5710QZT    1/2/3456" <<<"$listed" || fail "vxndb log $query: '$listed'"
done

[ "$failures" -eq 0 ] || exit 1
echo "ok"
