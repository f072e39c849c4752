#!/usr/bin/env bash
# Installs the build and test dependencies from Debian's packages (once);
# dpkg-dev, man-db and groff-base build the Debian package and read its pages,
# lintian checks it.
set -euo pipefail
packages=(cmake g++ clang libclang-rt-14-dev make pkg-config
          libgtest-dev libgmock-dev libbenchmark-dev
          libserialport-dev libncurses-dev libyaml-cpp-dev
          tmux python3 python3-serial attr clang-format clang-tidy
          dpkg-dev man-db groff-base lintian)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi
