#!/usr/bin/env python3
"""pyserial's RFC 2217 server (its PortManager, run as pyserial's example
server runs it) in front of vxnsim: the serial port it serves is pyserial's
rfc2217:// client of the vxnsim at the port given. Serves station after
station on 127.0.0.1; prints the TCP port it listens on.

pyserial's client waits for each acknowledgement in steps of 50 ms, so a
station's RTS change would reach vxnsim, and CTS come back, later than the
station's 100 ms detection allows. The port below therefore hands settings
and control lines to the client on a thread of their own (in order, changes
only), as a server on a local UART would apply them at once."""
import queue
import socket
import sys
import threading

import serial
import serial.rfc2217


class Port:
    DEFERRED = ('baudrate', 'bytesize', 'parity', 'stopbits', 'rtscts', 'xonxoff', 'rts', 'dtr')

    def __init__(self, client):
        state = {name: getattr(client, name) for name in self.DEFERRED}
        object.__setattr__(self, 'client', client)
        object.__setattr__(self, 'state', state)
        object.__setattr__(self, 'changes', queue.Queue())
        threading.Thread(target=self.apply, daemon=True).start()

    def apply(self):
        while True:
            name, value = self.changes.get()
            setattr(self.client, name, value)

    def __getattr__(self, name):
        if name in self.DEFERRED:
            return self.state[name]
        return getattr(self.client, name)

    def __setattr__(self, name, value):
        if name not in self.DEFERRED:
            setattr(self.client, name, value)
        elif self.state[name] != value:
            self.state[name] = value
            self.changes.put((name, value))


class Connection:
    def __init__(self, sock):
        self.sock = sock

    def write(self, data):
        self.sock.sendall(data)


def main():
    port = Port(serial.serial_for_url('rfc2217://127.0.0.1:%s' % sys.argv[1], timeout=0.01, baudrate=1200,
                                      stopbits=serial.STOPBITS_TWO))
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
