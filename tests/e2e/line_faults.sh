#!/usr/bin/env bash
# Command-mode READ against RFC 2217 peers that misbehave once the station has
# found its optical interface (CTS answering RTS): ones that flood data,
# line-state or modem-state notifications, one that sends requests and no
# longer reads, one that hangs up. Each run ends with a line failure exit code
# (50 optical interface not found, 51 pager not responding, 52 comms failure)
# and the reason of the failed line within the test's time limit, and the
# station's memory stays bounded.
set -u
bin=$1
src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
station=$work/drive_c/VXN48
mkdir -p "$station/DATABASE"
cp "$bin/vxntool" "$station/"
cp "$(cd "$bin/.." && pwd)/database/DATA.DB" "$(cd "$bin/.." && pwd)/database/PROMPTS.DB" "$station/DATABASE/"

/usr/bin/python3 - "$work" <<'PY'
import os, resource, socket, subprocess, sys, threading

work = sys.argv[1]
station = os.path.join(work, "drive_c", "VXN48")
def text(value, size): return value.encode().ljust(size, b'\0')
open(os.path.join(station, "CONFIG.VXN"), "wb").write(
    bytes([0x1A, 3, 0]) + text('C:\\VXN48\\DATABASE\\', 80) + text('C:\\VXN48\\', 80) + text('C:\\VXN48\\', 80)
    + text('INFILE.DAT', 13) + text('OUTFILE.DAT', 13) + bytes([0, 0]))

IAC, DO, WILL, SB, SE, COM_PORT = 255, 253, 251, 250, 240, 44
RTS_ON, RTS_OFF = bytes([IAC, SB, COM_PORT, 5, 11, IAC, SE]), bytes([IAC, SB, COM_PORT, 5, 12, IAC, SE])

def modem_state(cts):
    return bytes([IAC, SB, COM_PORT, 107, 0x30 if cts else 0x20, IAC, SE])

# Agrees, answers RTS on CTS until the station has raised RTS after lowering it.
def interface_found(conn):
    conn.sendall(bytes([IAC, DO, COM_PORT]))
    seen, lowered = b"", False
    while True:
        chunk = conn.recv(4096)
        if not chunk:
            raise OSError("closed")
        seen += chunk
        while True:
            on, off = seen.find(RTS_ON), seen.find(RTS_OFF)
            if on < 0 and off < 0:
                break
            if off >= 0 and (on < 0 or off < on):
                conn.sendall(modem_state(False))
                lowered, seen = True, seen[off + len(RTS_OFF):]
            else:
                conn.sendall(modem_state(True))
                seen = seen[on + len(RTS_ON):]
                if lowered:
                    return

def flood(conn):
    data = b"\x55" * 65536
    while True:
        conn.sendall(data)

def stop_reading(conn):
    requests = b"".join(bytes([IAC, DO, 100 + i % 100]) for i in range(4096))
    while True:
        conn.sendall(requests)

def notifications(*states):
    def send(conn):
        unit = b"".join(bytes([IAC, SB, COM_PORT, command, value, IAC, SE]) for command, value in states) * 512
        while True:
            conn.sendall(unit)
    return send

def hang_up(conn):
    conn.shutdown(socket.SHUT_RDWR)

failures = 0
for name, script, reason in (
        ("flooding peer", flood, "the server floods the line with data faster than the line carries"),
        ("line-state flood", notifications((106, 0x0E)), "the server floods the line with line-state notifications"),
        ("modem-state flood", notifications((107, 0x30), (107, 0x20)),
         "the server floods the line with modem-state notifications"),
        ("peer that stops reading", stop_reading, "the server"),
        ("peer that hangs up", hang_up, "the server closed the connection")):
    server = socket.socket()
    server.bind(("127.0.0.1", 0))
    server.listen(1)
    def serve():
        conn, _ = server.accept()
        try:
            interface_found(conn)
            script(conn)
        except OSError:
            pass
    threading.Thread(target=serve, daemon=True).start()
    env = dict(os.environ, HOME=work, VXN_DRIVE_C=os.path.join(work, "drive_c"),
               VXN_COM1="rfc2217://127.0.0.1:%d" % server.getsockname()[1])
    env.pop("VXN_COM2", None)
    try:
        run = subprocess.run([os.path.join(station, "vxntool"), "READ"], cwd=work, env=env,
                             stdin=subprocess.DEVNULL, capture_output=True, timeout=120)
    except subprocess.TimeoutExpired:
        print("FAIL [%s]: the station did not end" % name)
        failures += 1
        continue
    resident_mb = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss / 1024
    print("%s: exit code %d, %s" % (name, run.returncode, run.stderr.decode(errors="replace").strip()))
    if run.returncode not in (50, 51, 52):
        print("FAIL [%s]: exit code %d: %s" % (name, run.returncode, run.stderr.decode(errors="replace")))
        failures += 1
    if reason not in run.stderr.decode(errors="replace"):
        print("FAIL [%s]: no word of '%s'" % (name, reason))
        failures += 1
    if resident_mb > 64:
        print("FAIL [%s]: the station grew to %d MB" % (name, resident_mb))
        failures += 1
    server.close()
print("ok" if failures == 0 else "%d failures" % failures)
sys.exit(1 if failures else 0)
PY
