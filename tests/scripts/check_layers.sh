#!/usr/bin/env bash
# scripts/check-layers.sh on two small trees: one that keeps the stack, the
# floors of comms/ and the host headers in platform/ passes; one with climbing
# includes, a circle of comms/ modules, a comms/ file on no floor and host
# headers outside platform/ fails and names each of them, and nothing else.
set -u
src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# put FILE LINE...: writes FILE under the fixture tree, one line each.
put() {
  local file=$work/$1; shift
  mkdir -p "$(dirname "$file")"
  printf '%s\n' "$@" >"$file"
}

tree=$work/clean
put clean/platform/host/Settings.h '#pragma once'
put clean/platform/dos/Files.h '#include "platform/host/Settings.h"'
put clean/platform/dos/Files.cpp '#include "Files.h"' '#include <unistd.h>'
put clean/core/Reporting.h '#include "platform/dos/Files.h"'
put clean/ui/Dialogs.cpp '#include "core/Reporting.h"' '#include "database/Database.h"' '#include "ui/Dialogs.h"'
put clean/program/main.cpp '#include "ui/Dialogs.h"' '#include "vendor/Library.h"'
put clean/install/Installer.cpp '#include "install/Installer.h"' '#include "platform/kit/Kit.h"'
put clean/tests/core/ReportingTest.cpp '#include "program/Start.h"'
put clean/tools/vxndb/main.cpp '#include "ui/Dialogs.h"'
put clean/comms/Link.h '#pragma once' '#include <cstdint>'
put clean/comms/LinkExchange.cpp '#include "comms/Link.h"' '#include <cstring>' '#include <stdint.h>'
put clean/comms/PagerGuard.h '#include "comms/Link.h"'
put clean/comms/PagerGuard.cpp '#include "comms/PagerGuard.h"' '#include "Link.h"'
out=$(bash "$src/scripts/check-layers.sh" "$tree" 2>&1)
status=$?
[ "$status" -eq 0 ] || fail "clean tree: exit code $status: $out"
[ -z "$out" ] || fail "clean tree: output: $out"

cp -r "$tree" "$work/climbing"
tree=$work/climbing
put climbing/dataset/Validation.cpp '#include "dataset/Validation.h"' '' '#include "comms/Link.h"'
put climbing/platform/pc/Uart.cpp '#include <termios.h>' '#include "../bios/Clock.h"'
put climbing/platform/bios/Clock.h '#pragma once'
put climbing/core/Program.h '  #  include "program/Start.h"'
put climbing/install/Machine.cpp '#include "core/Reporting.h"'
put climbing/ui/Dialogs.h '#include "install/Installer.h"'
put climbing/core/Reporting.cpp '#include "core/Reporting.h"' '#include <unistd.h>'
put climbing/ui/Screen.cpp '#include <sys/ioctl.h>' '#include <vector>'
put climbing/comms/LinkConfirmedRead.cpp '#include "comms/Link.h"' '#include "comms/PagerGuard.h"'
put climbing/comms/PagerStates.h '#pragma once'
put climbing/comms/PagerStates.cpp '#include "comms/PagerStates.h"' '#include "comms/EEPROMImage.h"'
put climbing/comms/EEPROMImage.h '#include "comms/Link.h"'
put climbing/comms/EEPROMImage.cpp '#include "comms/EEPROMImage.h"' '#include "PagerStates.h"'
put climbing/comms/Scratch.cpp '#include "core/Reporting.h"'
out=$(bash "$src/scripts/check-layers.sh" "$tree" 2>/dev/null)
status=$?
[ "$status" -ne 0 ] || fail "climbing tree: exit code 0"
expected='core/Program.h:1: core includes higher folder program (program/Start.h)
core/Reporting.cpp:2: host header outside platform (<unistd.h>)
dataset/Validation.cpp:3: dataset includes higher folder comms (comms/Link.h)
install/Machine.cpp:1: install includes core (core/Reporting.h)
platform/pc/Uart.cpp:2: platform/pc includes higher folder platform/bios (platform/bios/Clock.h)
ui/Dialogs.h:1: ui includes install (install/Installer.h)
ui/Screen.cpp:1: host header outside platform (<sys/ioctl.h>)
comms/LinkConfirmedRead.cpp:2: comms floor link includes higher floor guard (comms/PagerGuard.h)
comms/Scratch.cpp:1: comms module Scratch has no floor
comms: modules include each other: EEPROMImage -> PagerStates -> EEPROMImage
comms: modules include each other: Link -> PagerGuard -> Link'
[ "$out" = "$expected" ] || fail "climbing tree: listed
$out
expected
$expected"

[ "$failures" -eq 0 ] || exit 1
echo "ok"
