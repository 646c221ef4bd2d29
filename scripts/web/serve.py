#!/usr/bin/env python3
"""Serves the web build (build/web) for a browser: each file's gzip copy where the browser takes
compressed files (a third of the bytes), the right types for the wasm and the manifest, and
nothing outside that folder.

Usage: serve.py [--host HOST] [--port PORT] [DIR]
Loopback only unless --host says otherwise (--host 0.0.0.0 for a phone on the same network; a
page served without https from another machine gets no offline copy, which browsers allow only
on https and on this machine's own address).
"""
import argparse
import http.server
import os
import sys

TYPES = {".wasm": "application/wasm", ".data": "application/octet-stream", ".js": "text/javascript",
         ".html": "text/html; charset=utf-8", ".webmanifest": "application/manifest+json", ".png": "image/png"}


class Handler(http.server.SimpleHTTPRequestHandler):
    def send_head(self):
        path = self.translate_path(self.path)  # inside the served folder (the base class checks)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        packed = path + ".gz"
        takes_gzip = "gzip" in self.headers.get("Accept-Encoding", "")
        if not takes_gzip or not os.path.isfile(packed) or not os.path.isfile(path):
            return super().send_head()
        f = open(packed, "rb")
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(os.path.splitext(path)[1], "application/octet-stream"))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(os.fstat(f.fileno()).st_size))
        self.send_header("Vary", "Accept-Encoding")
        self.end_headers()
        return f

    def end_headers(self):
        # Always asked again (a new build shows at once); the offline worker keeps its own copy.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def guess_type(self, path):
        return TYPES.get(os.path.splitext(path)[1]) or super().guess_type(path)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    p = argparse.ArgumentParser(description="Serves the web build with compressed files.")
    p.add_argument("--host", default="127.0.0.1")
    p.add_argument("--port", type=int, default=8000)
    p.add_argument("dir", nargs="?", default=os.path.join(here, "..", "..", "build", "web"))
    a = p.parse_args()
    root = os.path.abspath(a.dir)
    if not os.path.isfile(os.path.join(root, "index.html")):
        sys.exit("serve.py: no index.html in %s (run `make web` first)" % root)
    handler = lambda *args, **kw: Handler(*args, directory=root, **kw)
    with http.server.ThreadingHTTPServer((a.host, a.port), handler) as server:
        print("serving %s at http://%s:%d/" % (root, a.host, a.port))
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()
