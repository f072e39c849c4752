#!/usr/bin/env bash
# Each failure names its file or device and the host's reason in the
# VXN_DIAGNOSTICS output, with the exit code the station gives it: a serial
# device the user may not open, no file handle left, a log that cannot grow
# (a file size limit stands in for a full disk) or that is a link out of its
# drive, a missing PROMPTS.DB.
. "$(dirname "$0")/commands_common.bash"

# at_most_descriptors N: this shell and what it starts may have N file
# descriptors open. Only the three standard ones stay open: others that the
# test runner left would take the few allowed.
at_most_descriptors() {
  for fd in /proc/$BASHPID/fd/*; do
    [ "${fd##*/}" -gt 2 ] && eval "exec ${fd##*/}>&-"
  done
  ulimit -n "$1"
}

# said MODE COMMAND...: the diagnostics of a command-mode run into $said,
# its exit code into $status. MODE is "plain", "nobody" (as the user nobody;
# the tests may run as root, who may open any device), "files=N" (at most N
# file descriptors) or "size=0" (no file may grow).
said() {
  local mode=$1
  shift
  said=$(
    cd "$work" && export HOME="$work" VXN_DRIVE_C="$work/drive_c" VXN_COM1="$com1" VXN_DIAGNOSTICS=1
    case $mode in
      nobody) run=(setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups) ;;
      files=*) at_most_descriptors "${mode#files=}" ;;
      size=*) ulimit -f "${mode#size=}" ;;
    esac
    # A file size limit would hold for a file standing for standard error too:
    # that goes through a pipe, unless the few file descriptors left leave no
    # room for one.
    if [ "${mode%%=*}" = files ]; then
      ${run[@]+"${run[@]}"} "$station/vxntool" "$@" </dev/null 2>&1 >/dev/null
    else
      ${run[@]+"${run[@]}"} "$station/vxntool" "$@" </dev/null 2>&1 >/dev/null | cat
      exit "${PIPESTATUS[0]}"
    fi
  )
  status=$?
}

# expect STATUS TEXT [WRONG]: the run ended with STATUS, said TEXT, and did not
# say WRONG.
expect() {
  expect_status "$1"
  grep -qF -- "$2" <<<"$said" || fail "did not say '$2': $said"
  [ $# -lt 3 ] || ! grep -qF -- "$3" <<<"$said" || fail "said '$3': $said"
}

case=device-permission
stage 3
device=$work/ttyS9
: >"$device"
if [ "$(id -u)" = 0 ] && getent group dialout >/dev/null && setpriv --version >/dev/null 2>&1; then
  : >"$station/LOG/VXN48.LOG"
  chmod -R a+rwX "$work"
  chgrp dialout "$device"
  chmod 0660 "$device"
  com1=$device said nobody READ
  expect 50 "vxntool: VXN_COM1=$device: Permission denied (group dialout opens it, and nobody is not in it: usermod -aG dialout nobody, then log in again)" \
    "CTS did not follow"
else
  chmod 0000 "$device"
  com1=$device said plain READ
  expect 50 "vxntool: VXN_COM1=$device: Permission denied (its mode is 0000, group $(stat -c %G "$device"))" "CTS did not follow"
fi
expect 50 "vxntool: COM1 (VXN_COM1 $device): optical interface not found: the line is not open"

case=no-file-handle-left
stage 3
said files=4 READ
expect 26 'vxntool: C:\VXN48\CONFIG.VXN: cannot be opened: Too many open files' "not found"
said files=5 READ
expect 23 'vxntool: database directory C:\VXN48\DATABASE\ cannot be searched: Too many open files' "does not exist"

case=no-file-handle-left-interactive
stage 3
# A sanitizer build's checker reads memory through a pipe of its own: with no
# descriptor left for one it misreports the clock's thread as the station ends.
if grep -q __ubsan_handle "$station/vxntool"; then
  echo "skipped [$case]: a sanitizer build needs file descriptors of its own"
else
  shown=$(
    cd "$work" && export HOME="$work" VXN_DRIVE_C="$work/drive_c" VXN_COM1="$com1"
    at_most_descriptors 5
    "$station/vxntool" </dev/null 2>&1
  )
  status=$?
  expect_status 23
  grep -qxF 'Error - Database Directory cannot be read: Too many open files' <<<"$shown" || fail "showed: $shown"
fi

case=log-cannot-grow
stage 3
: >"$station/LOG/VXN48.LOG"
# (the history, which would stop the command first, left out)
com1=sim VXN_HISTORY=off said size=0 PROGRAM
expect 26 'vxntool: C:\VXN48\LOG\VXN48.LOG: the log record was not written: File too large'

case=log-link-out-of-the-drive
stage 3
ln -s /dev/full "$station/LOG/VXN48.LOG"
said plain PROGRAM
expect 1 'vxntool: warning: C:\VXN48\LOG\VXN48.LOG: the log file is not used: it is a device, not a file; logging is off'

case=prompts-database-missing
stage 2
rm "$station/DATABASE/PROMPTS.DB"
said plain PROGRAM PROMPTS
expect 100 'vxntool: C:\VXN48\DATABASE\PROMPTS.DB: the prompts database cannot be opened: No such file or directory'

finish
