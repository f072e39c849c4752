#!/usr/bin/env bash
# Prints through a real spooler: a CUPS scheduler of this test's own (its own
# configuration, spool and socket, a queue whose backend appends each job to
# a file) and VXN_LPT1='|lp -d PDF'. A print arrives as soon as it is done;
# with the queue rejecting jobs the print brings the printer warning with
# lp's reason. Skipped (exit 77) where CUPS is not installed or cannot start.
set -u
bin=$1
src=$2
command -v cupsd >/dev/null && command -v lp >/dev/null && command -v cupsreject >/dev/null ||
  { echo "skipped: CUPS (cupsd, lp, cupsreject) is not installed; scripts/setup.sh installs it"; exit 77; }
source "$(dirname "$0")/station_common.bash"

cups=$work/cups
printed=$cups/out/printed
mkdir -p "$cups"/{conf,spool,cache,state,tmp,log,out,bin/backend}
chmod 711 "$work" "$cups" "$cups/bin" "$cups/bin/backend" # the backend may run as the spooler's own user
chmod 1777 "$cups/out"
for dir in filter daemon notifier; do ln -s "/usr/lib/cups/$dir" "$cups/bin/$dir"; done
cat >"$cups/bin/backend/vxnfile" <<'SH'
#!/bin/sh
# A file queue: each job appended to the file the device URI names.
[ $# -eq 0 ] && { echo 'direct vxnfile "Unknown" "File queue"'; exit 0; }
if [ -n "${6:-}" ]; then cat "$6"; else cat; fi >>"${DEVICE_URI#vxnfile:}"
SH
chmod 755 "$cups/bin/backend/vxnfile"
sock=$cups/cups.sock
cat >"$cups/conf/cupsd.conf" <<CONF
Listen $sock
LogLevel warn
Browsing Off
DefaultAuthType None
WebInterface No
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
{
  echo "ServerRoot $cups/conf"; echo "ServerBin $cups/bin"; echo "RequestRoot $cups/spool"
  echo "CacheDir $cups/cache"; echo "StateDir $cups/state"; echo "TempDir $cups/tmp"
  echo "ErrorLog $cups/log/error_log"; echo "AccessLog $cups/log/access_log"; echo "PageLog $cups/log/page_log"
  echo "SystemGroup $(id -gn)"
  # As root the scheduler runs its backends as its default user; otherwise as us.
  [ "$(id -u)" -eq 0 ] || { echo "User $(id -un)"; echo "Group $(id -gn)"; }
} >"$cups/conf/cups-files.conf"
cat >"$cups/conf/printers.conf" <<CONF
<Printer PDF>
DeviceURI vxnfile:$printed
State Idle
Accepting Yes
</Printer>
CONF
cupsd -f -c "$cups/conf/cupsd.conf" -s "$cups/conf/cups-files.conf" >"$cups/log/stdout" 2>&1 &
cupsd_pid=$!
trap 'kill "$cupsd_pid" 2>/dev/null; wait "$cupsd_pid" 2>/dev/null; cleanup' EXIT
export CUPS_SERVER=$sock
if ! eventually lpstat -p PDF >/dev/null 2>&1; then
  echo "skipped: the CUPS scheduler did not start here: $(cat "$cups/log/stdout" "$cups/log/error_log" 2>/dev/null | tail -3)"
  exit 77
fi
station_env+=(VXN_COM1=sim VXN_LPT1="|lp -d PDF" CUPS_SERVER="$sock")

start_station
pass_startup

step="a print arrives when it is done"
keys F5
arrived() { within 20 grep -q "Serial Number" "$printed" 2>/dev/null; } # the spooler hands the job to its backend
arrived || fail "the print did not arrive: $(tail -3 "$cups/log/error_log" 2>&1)"
expect_gone "Printing edited parameters"
screen_text | grep -qF "request id" && fail "lp's output is on the screen: $(screen_text)"
screen_text | grep -qF "Printer error" && fail "a print that arrived is warned of: $(screen_text)"

step="a rejected print brings the printer warning with lp's reason"
cupsreject PDF
size=$(stat -c %s "$printed")
keys F12
expect "Printer error - try again?" 20 # after the reset's 2 s and the spooler's answer
expect "is not accepting" # lp's own words
keys Escape
expect_gone "Printer error - try again?"
[ "$(stat -c %s "$printed")" = "$size" ] || fail "a rejected print was printed"

step="exit"
keys F10
expect_exit 1 # a warning was issued
finish
