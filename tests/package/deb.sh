#!/usr/bin/env bash
# The Debian package: built from the build tree, its file list and
# dependencies, lintian's word on it, and, unpacked into a temporary root,
# the hardening of its programs, each program's --version, each manual page
# (rendered in 80 columns without warnings or a wider line, naming every
# option of its program's --help), vxntool's word on a missing station, and a
# station installed from the packaged medium: it runs the packaged vxntool,
# and refuses with its files intact once that is gone.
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
  /usr/lib/vxn48/medium/VXNINST.EXE /usr/lib/vxn48/medium/VXNTOOL.EXE /usr/lib/vxn48/medium/DATA.DB \
  /usr/lib/vxn48/medium/PROMPTS.DB /usr/lib/vxn48/medium/INSTALL.DAT /usr/lib/vxn48/medium/CONFIG.VXN \
  /usr/lib/vxn48/medium/VXNHELP.ENG /usr/lib/vxn48/medium/VXNHELP.DEU /usr/lib/vxn48/medium/TEMPLATES/POS.VXN \
  /usr/share/vxn48/vxn48.yaml /usr/share/vxn48/samples/INFILE.DAT \
  /usr/share/doc/vxn48/README.md /usr/share/doc/vxn48/user-guide.md.gz /usr/share/doc/vxn48/site.md.gz \
  /usr/share/doc/vxn48/host-settings.md.gz /usr/share/doc/vxn48/examples/60-vxn48-optical-interface.rules \
  /usr/share/doc/vxn48/copyright /usr/share/doc/vxn48/changelog.Debian.gz /usr/share/lintian/overrides/vxn48 \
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

# No error, warning or pedantic tag, nor a note on hardening or stripping.
if command -v lintian >/dev/null; then
  lintian --pedantic --fail-on none "$deb" >"$work/lintian" 2>&1 || fail "lintian: $(cat "$work/lintian")"
  grep -E '^[EWPX]: |^I: vxn48: (hardening-|binary-has-unneeded-section)' "$work/lintian" | while read -r tag; do echo "FAIL: lintian: $tag"; done | grep . &&
    failures=$((failures + 1))
else
  echo "SKIP: lintian is not installed (scripts/setup.sh installs it)"
fi
version=$(sed -n 's/^VXN_VERSION:STRING=//p' "$build/CMakeCache.txt")
[ "$(dpkg-deb -f "$deb" Version)" = "$version-$(sed -n 's/^VXN_PACKAGE_REVISION:STRING=//p' "$build/CMakeCache.txt")" ] ||
  fail "the package's version $(dpkg-deb -f "$deb" Version) is not the build's $version"
maintainer=$(dpkg-deb -f "$deb" Maintainer)
grep -qE '^[^<>]+ <[^@<> ]+@[^@<> ]+\.[^@<> ]+>$' <<<"$maintainer" && ! grep -q '@localhost' <<<"$maintainer" ||
  fail "Maintainer: $maintainer"

root=$work/root
dpkg-deb -x "$deb" "$root"
# Each lintian override follows the comment that gives its reason.
awk '/^#/ { reason = 1; next } /^vxn48: / && !reason { print } { reason = 0 }' \
  "$root/usr/share/lintian/overrides/vxn48" | while read -r tag; do echo "FAIL: override without reason: $tag"; done |
  grep . && failures=$((failures + 1))
elf_programs=(usr/bin/vxntool usr/bin/vxninst usr/bin/vxndb usr/bin/vxnsim usr/lib/vxn48/medium/VXNINST.EXE)
# The only ELF files are these, none under /usr/share.
(cd "$root" && find . -type f -exec sh -c 'head -c4 "$1" | grep -q "^.ELF" && echo "${1#./}"' _ {} \;) | sort >"$work/elf"
[ "$(cat "$work/elf")" = "$(printf '%s\n' "${elf_programs[@]}" | sort)" ] || fail "ELF files: $(cat "$work/elf")"
for program in "${elf_programs[@]}"; do
  sections=$(readelf -S -W "$root/$program")
  grep -qE '\.(debug_info|comment|note) ' <<<"$sections" && fail "$program is not stripped as Debian strips"
  # Position independent, read-only relocations bound at start, stack
  # protector and fortified calls (the undefined symbols they call).
  readelf -h "$root/$program" | grep -q 'DYN (Position-Independent Executable' || fail "$program is not PIE"
  readelf -l -W "$root/$program" | grep -q GNU_RELRO || fail "$program has no RELRO"
  readelf -d -W "$root/$program" | grep -qE 'FLAGS.*\bNOW\b' || fail "$program is not bound now"
  symbols=$(readelf --dyn-syms -W "$root/$program")
  grep -q '__stack_chk_fail' <<<"$symbols" || fail "$program has no stack protector"
  grep -qE '__[a-z_]+_chk(@| )' <<<"$symbols" || fail "$program calls no fortified function"
done
for program in vxntool vxninst vxndb vxnsim; do
  expected="$program (vxn48) $version"
  [ "$("$root/usr/bin/$program" --version 2>&1)" = "$expected" ] ||
    fail "$program --version: $("$root/usr/bin/$program" --version 2>&1)"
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

# vxntool from the PATH finds no station, names the packaged medium and
# creates nothing.
medium=$root/usr/lib/vxn48/medium
output=$(cd "$work" && HOME=$work "$root/usr/bin/vxntool" </dev/null 2>&1)
status=$?
[ "$status" -eq 24 ] || fail "vxntool without a station: exit code $status"
for line in /dev/ttyUSB0 sim; do
  tr -d '\n' <<<"$output" | grep -qF "cd $medium && VXN_COM1=$line ./VXNINST.EXE" ||
    fail "vxntool without a station: $output"
done
[ ! -e "$work/.vxn" ] || fail "vxntool without a station made $(find "$work/.vxn")"

# A station installed from the medium as the package leaves it, read-only;
# its VXNTOOL.EXE is the launcher of /usr/bin/vxntool, here of the unpacked
# one. A pager programmed there from the packaged sample data file is found
# in its log by serial number and by RIC.
chmod -R a-w "$medium"
mkdir -p "$work/drive_c"
station=$work/drive_c/VXN48
export HOME=$work VXN_COM1=sim VXN_DRIVE_C=$work/drive_c
# English, logging on (2), every other answer its default.
(cd "$medium" && printf '1\n\n\n\n2\n\n\n\n\n\n\n\n\n\n\n' | ./VXNINST.EXE >"$work/install.log" 2>&1) ||
  fail "installing from the packaged medium: $(tail -5 "$work/install.log")"
cp "$root/usr/share/vxn48/samples/INFILE.DAT" "$station/DATAFILE/VXN48IN.DAT"
grep -qx 'program=/usr/bin/vxntool' "$station/VXNTOOL.EXE" || fail "the station's VXNTOOL.EXE: $(head -c 300 "$station/VXNTOOL.EXE")"
sed -i "s|^program=.*|program=$root/usr/bin/vxntool|" "$station/VXNTOOL.EXE"
(cd "$station" && ./VXNTOOL.EXE PROGRAM </dev/null)
status=$?
[ "$status" -eq 0 ] || fail "PROGRAM in the installed station: exit code $status"
# Started through a link, from elsewhere, it serves the station it lies in.
ln -s "$station/VXNTOOL.EXE" "$work/station-link"
(cd "$work" && ./station-link READ </dev/null)
status=$?
[ "$status" -eq 0 ] && [ -s "$station/DATAFILE/VXN48OUT.DAT" ] || fail "READ through a link: exit code $status"
for query in "--serial 123456" "--ric 1234567"; do
  # shellcheck disable=SC2086
  listed=$("$root/usr/bin/vxndb" log --database "$station/DATABASE/DATA.DB" $query "$station/LOG/VXN48.LOG")
  grep -q "5710QZT    1/2/3456" <<<"$listed" || fail "vxndb log $query: '$listed'"
done

# The program gone (the package removed): the station says so and how to get
# it back, and its files are as they were.
(cd "$work" && find drive_c -type f -exec md5sum {} + | sort) >"$work/station-before"
mv "$root/usr/bin/vxntool" "$work/vxntool-removed"
output=$(cd "$station" && ./VXNTOOL.EXE READ </dev/null 2>&1)
status=$?
[ "$status" -eq 127 ] || fail "the station without its program: exit code $status"
grep -qF "$root/usr/bin/vxntool is not installed" <<<"$output" && grep -qF "apt install vxn48" <<<"$output" &&
  grep -qF "$station is intact" <<<"$output" || fail "the station without its program: $output"
(cd "$work" && find drive_c -type f -exec md5sum {} + | sort) | cmp -s - "$work/station-before" ||
  fail "the station's files changed without its program"

[ "$failures" -eq 0 ] || exit 1
echo "ok"
