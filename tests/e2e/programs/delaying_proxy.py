#!/usr/bin/env python3
"""A TCP proxy that delays each direction by the same time, as a distant
network does: delaying_proxy.py LISTEN_PORT UPSTREAM_HOST:PORT DELAY_MS STATS.

Prints "listening PORT" once it listens (LISTEN_PORT 0 picks a free port).
For every connection it appends one line to STATS when the connection ends:
the station's request frames, and the data bytes each way (telnet commands
and the doubling of FFh taken out), as "frames N up N down N".
"""
import collections
import socket
import sys
import threading
import time

IAC, SB, SE = 255, 250, 240


class TelnetData:
    """Counts the data bytes of a telnet stream, and the request frames in them
    (02h 02h N payload[N] checksum)."""

    def __init__(self):
        self.state = 'data'
        self.data = 0
        self.frames = 0
        self.frame = []

    def feed(self, chunk):
        for b in chunk:
            if self.state == 'data':
                if b == IAC:
                    self.state = 'iac'
                else:
                    self.byte(b)
            elif self.state == 'iac':
                if b == IAC:
                    self.state = 'data'
                    self.byte(b)
                elif b == SB:
                    self.state = 'sub'
                elif 251 <= b <= 254:
                    self.state = 'option'
                else:
                    self.state = 'data'
            elif self.state == 'option':
                self.state = 'data'
            elif self.state == 'sub':
                if b == IAC:
                    self.state = 'subiac'
            elif self.state == 'subiac':
                self.state = 'sub' if b == IAC else 'data'

    def byte(self, b):
        self.data += 1
        f = self.frame
        f.append(b)
        if len(f) == 1 and b != 2 or len(f) == 2 and b != 2:
            self.frame = [b] if b == 2 else []
        elif len(f) >= 3 and len(f) == f[2] + 4:
            self.frames += 1
            self.frame = []


class Direction(threading.Thread):
    """Bytes from one socket to the other, each sent delay seconds after it came."""

    def __init__(self, source, target, delay, counter):
        super().__init__(daemon=True)
        self.source, self.target, self.delay, self.counter = source, target, delay, counter
        self.queue = collections.deque()
        self.ready = threading.Condition()
        self.writer = threading.Thread(target=self.write, daemon=True)

    def run(self):
        self.writer.start()
        while True:
            try:
                chunk = self.source.recv(65536)
            except OSError:
                chunk = b''
            due = time.monotonic() + self.delay
            with self.ready:
                self.queue.append((due, chunk))
                self.ready.notify()
            if not chunk:
                break
            self.counter.feed(chunk)
        self.writer.join()

    def write(self):
        while True:
            with self.ready:
                while not self.queue:
                    self.ready.wait()
                due, chunk = self.queue[0]
                left = due - time.monotonic()
                if left > 0:
                    self.ready.wait(left)  # until it is due (or more comes)
                    continue
                self.queue.popleft()
            try:
                if not chunk:
                    self.target.shutdown(socket.SHUT_WR)
                    return
                self.target.sendall(chunk)
            except OSError:
                return


def serve(client, upstream, delay, stats):
    try:
        server = socket.create_connection(upstream)
    except OSError:
        client.close()
        return
    for s in (client, server):
        s.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
    up, down = TelnetData(), TelnetData()
    ways = [Direction(client, server, delay, up), Direction(server, client, delay, down)]
    for way in ways:
        way.start()
    for way in ways:
        way.join()
    client.close()
    server.close()
    with open(stats, 'a') as out:
        out.write('frames %d up %d down %d\n' % (up.frames, up.data, down.data))


def main():
    listen_port, upstream, delay_ms, stats = sys.argv[1:5]
    host, port = upstream.rsplit(':', 1)
    listener = socket.socket()
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(('127.0.0.1', int(listen_port)))
    listener.listen(4)
    print('listening %d' % listener.getsockname()[1], flush=True)
    while True:
        client, _ = listener.accept()
        threading.Thread(target=serve, args=(client, (host, int(port)), int(delay_ms) / 1000.0, stats),
                         daemon=True).start()


if __name__ == '__main__':
    main()
