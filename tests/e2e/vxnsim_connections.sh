#!/usr/bin/env bash
# vxnsim serves one client at a time and cannot be held: a second client is
# told the simulator is busy and closed, a client that sends nothing for the
# idle limit is dropped, and the next client is served.
set -euo pipefail
bin="$1"
source "$(dirname "$0")/vxnsim_common.bash"
start_vxnsim --idle 1

/usr/bin/python3 - "$port" <<'PY'
import socket, sys

IAC, DO, WILL, COM_PORT = 255, 253, 251, 44

def connect():
    s = socket.create_connection(("127.0.0.1", int(sys.argv[1])), timeout=10)
    return s

def served(s):
    s.sendall(bytes([IAC, WILL, COM_PORT]))
    data = b""
    while bytes([IAC, DO, COM_PORT]) not in data:
        chunk = s.recv(4096)
        assert chunk, "closed before the answer: %r" % data
        data += chunk
    return True

def read_all(s):
    data = b""
    while True:
        chunk = s.recv(4096)
        if not chunk:
            return data
        data += chunk

idle = connect()
assert served(idle)

second = connect()
told = read_all(second)
assert b"busy" in told, told

# The idle client is dropped after about a second (the socket's 10 s timeout
# would fail the read), and then the next client is served.
read_all(idle)
idle.close()
third = connect()
assert served(third)
third.close()
print("ok")
PY
