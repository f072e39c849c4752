#!/usr/bin/env bash
# vxnsim over RFC 2217, driven by pyserial's rfc2217:// client: CTS follows
# RTS, a row write then a row read returns the bytes written, and the image
# file keeps them; the connection is logged; bad start options are refused.
set -euo pipefail
bin="$1"
source "$(dirname "$0")/vxnsim_common.bash"
start_vxnsim "config=$work/pager.bin" code=5AA53CC3

/usr/bin/python3 - "$port" <<'PY'
import sys, time, serial
port = serial.serial_for_url("rfc2217://127.0.0.1:%s" % sys.argv[1], baudrate=1200,
                             bytesize=8, parity="N", stopbits=2, timeout=2)

def frame(payload):
    body = bytes([0x02, len(payload)]) + bytes(payload)
    check = 0
    for b in body:
        check ^= b
    return bytes([0x02]) + body + bytes([~check & 0xFF])

def exchange(payload, reply_payload_length):
    port.reset_input_buffer()
    port.write(frame(payload))
    reply = port.read(reply_payload_length + 4)
    assert len(reply) == reply_payload_length + 4, reply.hex()
    check = 0
    for b in reply[1:-1]:
        check ^= b
    assert reply[0] == 0x02 and reply[1] == 0x00 and reply[-1] == ~check & 0xFF, reply.hex()
    return reply[3:-1]

def cts_after(rts):
    port.rts = rts
    deadline = time.time() + 2
    while time.time() < deadline:
        if port.cts == rts:
            return True
        time.sleep(0.05)
    return False

assert cts_after(False), "CTS stays on with RTS off"
assert cts_after(True), "CTS does not follow RTS"
exchange([0x00, 0x5A, 0xA5, 0x3C, 0xC3], 0)
exchange([0x07, 0x00], 0)
data = [0x10, 0x20, 0xFF, 0x30, 0x40, 0x50]   # FFh travels doubled on Telnet
exchange([0x05, 0x03, 0x4E, 0x07, 0x18, 0x08, 0x4E, 0x0A] + data + [0x00], 0)
got = exchange([0x05, 0x03, 0x4E, 0x07, 0x18, 0x02, 0x4E, 0x0A, 0x01, 0x4F, 0x86, 0x00], 7)
assert list(got[1:]) == data, got.hex()
exchange([0x0F], 0)
port.close()
PY

for _ in $(seq 100); do
  grep -q disconnected "$work/err" && break
  sleep 0.05
done
grep -q '^vxnsim: 127\.0\.0\.1:[0-9]* connected$' "$work/err" || { echo "connection not logged"; cat "$work/err"; exit 1; }
grep -q '^vxnsim: 127\.0\.0\.1:[0-9]* disconnected$' "$work/err" || { echo "end not logged"; cat "$work/err"; exit 1; }

# Refused at start: an image that cannot be written (a failure, 1), an option
# out of range (a usage error, 2); each in one line.
for refusal in "1 config=$work/missing/pager.bin" "2 drop=2"; do
  expected=${refusal%% *} option=${refusal#* }
  status=0
  "$bin/vxnsim" --rfc2217 127.0.0.1:0 "$option" > /dev/null 2> "$work/refused" || status=$?
  [ "$status" = "$expected" ] && [ "$(wc -l < "$work/refused")" = 1 ] && grep -q "^vxnsim: " "$work/refused" || { echo "$option: ended $status"; cat "$work/refused"; exit 1; }
done

image=$(od -An -tx1 -j24 -N6 "$work/pager.bin" | tr -d ' \n')
[ "$image" = "1020ff304050" ] || { echo "image holds $image"; exit 1; }
echo "vxnsim over RFC 2217: ok"
