#!/usr/bin/env bash
# The package as a site administrator meets it, in a clean Debian root made
# by mmdebstrap (opt-in: needs root and the Debian mirror; a few minutes,
# most of them the second build). Installs the package of BUILD, installs a
# station from the packaged medium, programs and reads a pager through
# vxnsim over RFC 2217, upgrades to the same source built with a bumped
# version and sees the station run it, removes the package and sees the
# station refuse with its message and its files intact.
#
#   tests/package/clean_root.sh BUILD [SUITE]      (SUITE: bookworm)
set -u
build=$(cd "$1" && pwd)
suite=${2:-bookworm}
source=$(cd "$(dirname "$0")/../.." && pwd)
[ "$(id -u)" -eq 0 ] || { echo "SKIP: a clean root needs root (chroot)"; exit 77; }
command -v mmdebstrap >/dev/null || { echo "SKIP: mmdebstrap is not installed"; exit 77; }
work=$(mktemp -d)
root=$work/root
cleanup() {
  mountpoint -q "$root/proc" && umount "$root/proc"
  rm -rf "$work"
}
trap cleanup EXIT
cache() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
seconds() { local start=$SECONDS; "$@" >>"$work/log" 2>&1 || { tail -20 "$work/log"; exit 1; }; echo $((SECONDS - start)); }

version=$(cache VXN_VERSION)
next=$version.1
arch=$(dpkg --print-architecture)
echo "== the package of $build ($version)"
cmake --build "$build" -j4 --target package >>"$work/log" 2>&1 || { tail -20 "$work/log"; exit 1; }
cp "$build/packages/vxn48_$version-$(cache VXN_PACKAGE_REVISION)_$arch.deb" "$work/current.deb" || exit 1
echo "== the same source as $next: configured and built for the package only"
configure=(cmake -S "$source" -B "$work/build-next" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVXN_VERSION="$next"
  -DCMAKE_CXX_COMPILER="$(cache CMAKE_CXX_COMPILER)" -DCMAKE_C_COMPILER="$(cache CMAKE_C_COMPILER)")
seconds "${configure[@]}" >/dev/null
echo "   package target from a fresh tree: $(seconds cmake --build "$work/build-next" -j4 --target package) s"
cp "$work"/build-next/packages/vxn48_"$next"-*_"$arch".deb "$work/next.deb" || exit 1

# The root has the package's dependencies already, so that apt installs,
# upgrades and removes without the network.
depends=$(dpkg-deb -f "$work/current.deb" Depends | sed 's/([^)]*)//g; s/ //g')
echo "== a clean $suite root with $depends"
echo "   mmdebstrap: $(seconds mmdebstrap --variant=apt --include="$depends" "$suite" "$root") s"
mkdir -p "$root/srv/trial/home"
cp "$work/current.deb" "$work/next.deb" "$root/srv/trial/"
mount -t proc proc "$root/proc"

cat >"$root/srv/trial/trial.sh" <<'TRIAL'
set -u
version=$1 next=$2
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
export DEBIAN_FRONTEND=noninteractive HOME=/srv/trial/home VXN_DRIVE_C=/srv/station
apt-get install -y -q /srv/trial/current.deb >/srv/trial/apt.log 2>&1 || { tail /srv/trial/apt.log; exit 1; }
mkdir -p /srv/station
# English, logging on (2), every other answer its default.
(cd /usr/lib/vxn48/medium && printf '1\n\n\n\n2\n\n\n\n\n\n\n\n\n\n\n' | VXN_COM1=sim ./VXNINST.EXE >/srv/trial/install.log 2>&1) ||
  { tail /srv/trial/install.log; exit 1; }
station=/srv/station/VXN48
cp /usr/share/vxn48/samples/INFILE.DAT "$station/DATAFILE/VXN48IN.DAT"
mkfifo /srv/trial/sim.out
vxnsim --rfc2217 127.0.0.1:0 config=/srv/pager.bin >/srv/trial/sim.out 2>/srv/trial/sim.err &
sim=$!
exec 3</srv/trial/sim.out
read -r -t 10 line <&3 || { cat /srv/trial/sim.err; exit 1; }
export VXN_COM1="rfc2217://127.0.0.1:$(sed -n 's/.*serving 127.0.0.1:\([0-9]*\).*/\1/p' <<<"$line")"
cd "$station" || exit 1
run() { ./VXNTOOL.EXE "$@" </dev/null >/srv/trial/run.log 2>&1; }
run PROGRAM || fail "PROGRAM: exit code $? $(cat /srv/trial/run.log)"
run READ || fail "READ: exit code $?"
grep -q '123456' DATAFILE/VXN48OUT.DAT || fail "READ wrote $(head -3 DATAFILE/VXN48OUT.DAT)"
[ "$(./VXNTOOL.EXE --version)" = "vxntool (vxn48) $version" ] || fail "installed: $(./VXNTOOL.EXE --version)"

apt-get install -y -q /srv/trial/next.deb >/srv/trial/apt.log 2>&1 || { tail /srv/trial/apt.log; exit 1; }
[ "$(./VXNTOOL.EXE --version)" = "vxntool (vxn48) $next" ] || fail "upgraded: $(./VXNTOOL.EXE --version)"
rm DATAFILE/VXN48OUT.DAT
run READ && grep -q '123456' DATAFILE/VXN48OUT.DAT || fail "READ after the upgrade: $(cat /srv/trial/run.log)"

find /srv/station -type f -exec md5sum {} + | sort >/srv/trial/before
apt-get remove -y -q vxn48 >/srv/trial/apt.log 2>&1 && apt-get autoremove -y -q >>/srv/trial/apt.log 2>&1 ||
  { tail /srv/trial/apt.log; exit 1; }
[ ! -e /usr/lib/vxn48 ] && [ ! -e /usr/bin/vxntool ] || fail "the removal left the program"
run READ
status=$?
[ "$status" -eq 127 ] || fail "READ without the package: exit code $status"
grep -qF "/usr/bin/vxntool is not installed" /srv/trial/run.log && grep -qF "$station is intact" /srv/trial/run.log &&
  grep -qF "apt install vxn48" /srv/trial/run.log || fail "READ without the package said: $(cat /srv/trial/run.log)"
echo "   the station without the package: $(head -1 /srv/trial/run.log)"
find /srv/station -type f -exec md5sum {} + | sort | cmp -s - /srv/trial/before || fail "the station's files changed"
kill "$sim"
[ "$failures" -eq 0 ] || exit 1
TRIAL
echo "== install, a station, PROGRAM and READ, upgrade, remove"
chroot "$root" /bin/bash /srv/trial/trial.sh "$version" "$next" || exit 1
echo "ok"
