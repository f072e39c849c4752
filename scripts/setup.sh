#!/usr/bin/env bash
# Installs the build and test dependencies from Debian's packages, only those
# missing: dpkg-query is asked first, and apt-get runs only when a package is
# not installed (so a start never waits on the package manager's lock while
# nothing is missing). dpkg-dev, man-db and groff-base build the Debian
# package and read its pages, lintian checks it.
#
#   setup.sh              everything the build and the tests need
#   setup.sh --station    only what building the station's programs needs
set -euo pipefail
station_packages=(cmake g++ make pkg-config libgtest-dev libgmock-dev
                  libserialport-dev libncurses-dev libyaml-cpp-dev)
test_packages=(clang libclang-rt-14-dev libbenchmark-dev
               tmux python3 python3-serial attr clang-format clang-tidy
               dpkg-dev man-db groff-base lintian)
packages=("${station_packages[@]}")
[ "${1:-}" = --station ] || packages+=("${test_packages[@]}")
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "== Installing ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  # Another apt run holding the lock is waited for, not failed on.
  $sudo apt-get -o DPkg::Lock::Timeout=300 update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=300 install -y -qq "${missing[@]}"
fi
