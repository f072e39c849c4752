#!/usr/bin/env python3
"""pyserial's RFC 2217 server (its PortManager, run as pyserial's example
server runs it) in front of vxnsim: the serial port it serves is pyserial's
rfc2217:// client of the vxnsim at the port given. Serves station after
station on 127.0.0.1; prints the TCP port it listens on."""
import socket
import sys
import threading

import serial
import serial.rfc2217


class Connection:
    def __init__(self, sock):
        self.sock = sock

    def write(self, data):
        self.sock.sendall(data)


def main():
    port = serial.serial_for_url('rfc2217://127.0.0.1:%s' % sys.argv[1], timeout=0.05)
    server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    server.bind(('127.0.0.1', 0))
    server.listen(1)
    print(server.getsockname()[1], flush=True)
    while True:
        sock, _ = server.accept()
        try:
            serve(port, sock)
        except OSError:  # the station has gone
            pass
        sock.close()


def serve(port, sock):
        sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        manager = serial.rfc2217.PortManager(port, Connection(sock))
        alive = [True]

        def port_to_network():
            while alive[0]:
                try:
                    data = port.read(port.in_waiting or 1)
                    if data:
                        sock.sendall(b''.join(manager.escape(data)))
                    manager.check_modem_lines()
                except OSError:
                    break

        reader = threading.Thread(target=port_to_network, daemon=True)
        reader.start()
        while True:
            try:
                data = sock.recv(1024)
            except OSError:
                break
            if not data:
                break
            try:
                port.write(b''.join(manager.filter(data)))
            except OSError:  # the station has gone while it was answered
                break
        alive[0] = False
        reader.join()


if __name__ == '__main__':
    main()
