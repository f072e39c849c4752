#!/usr/bin/env python3
"""RFC 2217 server of pyserial on a loopback port (bytes come back, CTS
follows RTS), for one client on 127.0.0.1. Prints the TCP port it listens on.
--cts-off holds CTS off. Modem state is only sent when the client asks."""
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
    port = serial.serial_for_url('loop://', timeout=0.05)
    if '--cts-off' in sys.argv:
        port.__class__ = type('StuckOff', (port.__class__,), {'cts': property(lambda self: False)})
    server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    server.bind(('127.0.0.1', 0))
    server.listen(1)
    print(server.getsockname()[1], flush=True)
    server.settimeout(30)
    sock, _ = server.accept()
    sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
    manager = serial.rfc2217.PortManager(port, Connection(sock))
    alive = True

    def port_to_network():
        while alive:
            data = port.read(port.in_waiting or 1)
            if data:
                sock.sendall(b''.join(manager.escape(data)))

    reader = threading.Thread(target=port_to_network, daemon=True)
    reader.start()
    while True:
        try:
            data = sock.recv(1024)
        except ConnectionResetError:  # the client ended without reading all
            break
        if not data:
            break
        port.write(b''.join(manager.filter(data)))
    alive = False


if __name__ == '__main__':
    main()
