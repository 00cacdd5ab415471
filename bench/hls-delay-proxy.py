#!/usr/bin/env python3
"""A loopback HTTP proxy that serves one folder for any host and answers every request after a
fixed delay (a nearby CDN), with keep-alive connections. Each answer leaves in one write with
Nagle's algorithm off, as a CDN's does: headers and body written apart would hold the body back
until the client's delayed acknowledgement of the headers (40 ms on Linux), which is no part of
the delay being modelled. Prints "PORT <n>" once it listens.
    hls-delay-proxy.py <folder> <delay ms>"""

import os
import socket
import sys
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import urlsplit

TYPES = {".m3u8": "application/vnd.apple.mpegurl", ".ts": "video/mp2t"}


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    root = "."
    delay = 0.02

    def log_message(self, format, *args):
        pass

    def setup(self):
        super().setup()
        self.request.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)

    def answer(self, status, body, kind=None):
        self.send_response(status)
        if kind:
            self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(body)))
        # end_headers() would send the headers on their own; they go with the body instead.
        self._headers_buffer.append(b"\r\n")
        self.wfile.write(b"".join(self._headers_buffer) + body)
        self._headers_buffer = []

    def do_GET(self):
        time.sleep(self.delay)
        name = os.path.basename(urlsplit(self.path).path)
        path = os.path.join(self.root, name)
        if not name or not os.path.isfile(path):
            self.answer(404, b"")
            return
        with open(path, "rb") as f:
            body = f.read()
        self.answer(200, body, TYPES.get(os.path.splitext(name)[1], "application/octet-stream"))


class Server(ThreadingHTTPServer):
    daemon_threads = True
    request_queue_size = 128


def main():
    Handler.root = sys.argv[1]
    Handler.delay = int(sys.argv[2]) / 1000.0
    server = Server(("127.0.0.1", 0), Handler)
    print("PORT %d" % server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
