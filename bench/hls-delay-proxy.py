#!/usr/bin/env python3
"""A loopback HTTP proxy that serves one folder for any host and answers every request after a
fixed delay (a nearby CDN), with keep-alive connections. Prints "PORT <n>" once it listens.
    hls-delay-proxy.py <folder> <delay ms>"""

import os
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

    def do_GET(self):
        time.sleep(self.delay)
        name = os.path.basename(urlsplit(self.path).path)
        path = os.path.join(self.root, name)
        if not name or not os.path.isfile(path):
            self.send_response(404)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        with open(path, "rb") as f:
            body = f.read()
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(os.path.splitext(name)[1], "application/octet-stream"))
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)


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
