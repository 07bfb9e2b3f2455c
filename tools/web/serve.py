#!/usr/bin/env python3
"""Serves the built page (build/web/game/site) for a browser: the right
content types (wasm, manifest, data), gzip for whoever accepts it (kept in
memory, made once per file version), and no caching by the HTTP layer (the
page's service worker keeps the offline copy).

Usage: serve.py [--lan] [--port N] [--site DIR]
Listens on 127.0.0.1 unless --lan, which listens on every address so a phone
on the same network can open it."""
import argparse
import gzip
import http.server
import os
import socket
import sys
import threading

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".webmanifest": "application/manifest+json",
    ".json": "application/json",
    ".png": "image/png",
    ".css": "text/css; charset=utf-8",
}
COMPRESSIBLE = {".html", ".js", ".wasm", ".data", ".webmanifest", ".json", ".css"}


class Handler(http.server.BaseHTTPRequestHandler):
    site = "."
    cache = {}
    lock = threading.Lock()
    quiet = False

    def log_message(self, fmt, *args):
        if not self.quiet:
            sys.stderr.write("%s %s\n" % (self.address_string(), fmt % args))

    def body_of(self, path: str, zipped: bool) -> bytes:
        st = os.stat(path)
        key = (path, st.st_mtime_ns, st.st_size, zipped)
        with self.lock:
            if key in self.cache:
                return self.cache[key]
        with open(path, "rb") as f:
            data = f.read()
        if zipped:
            data = gzip.compress(data, compresslevel=9, mtime=0)
        with self.lock:
            self.cache[key] = data
        return data

    def do_HEAD(self):
        self.do_GET(head=True)

    def do_GET(self, head=False):
        name = self.path.split("?", 1)[0].split("#", 1)[0]
        if name.endswith("/"):
            name += "index.html"
        rel = os.path.normpath(name.lstrip("/"))
        if rel.startswith("..") or os.path.isabs(rel):
            self.send_error(404)
            return
        path = os.path.join(self.site, rel)
        if not os.path.isfile(path):
            self.send_error(404)
            return
        ext = os.path.splitext(path)[1]
        zipped = ext in COMPRESSIBLE and "gzip" in self.headers.get("Accept-Encoding", "")
        body = self.body_of(path, zipped)
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(ext, "application/octet-stream"))
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Cache-Control", "no-cache")
        if zipped:
            self.send_header("Content-Encoding", "gzip")
        self.send_header("Vary", "Accept-Encoding")
        self.end_headers()
        if not head:
            self.wfile.write(body)


def lan_address() -> str:
    # The address other machines on the network reach this one at (no packet is sent).
    s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    try:
        s.connect(("192.0.2.1", 9))
        return s.getsockname()[0]
    except OSError:
        return socket.gethostname()
    finally:
        s.close()


def main() -> int:
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--lan", action="store_true", help="serve to the local network, not only this machine")
    ap.add_argument("--port", type=int, default=8040)
    ap.add_argument("--site", default=os.path.join(here, "..", "..", "build", "web", "game", "site"))
    ap.add_argument("--quiet", action="store_true", help="no line per request")
    a = ap.parse_args()
    Handler.site = os.path.abspath(a.site)
    Handler.quiet = a.quiet
    if not os.path.isfile(os.path.join(Handler.site, "index.html")):
        print(f"serve: no page in {Handler.site} (run tools/web/build.sh)", file=sys.stderr)
        return 1
    host = "0.0.0.0" if a.lan else "127.0.0.1"
    server = http.server.ThreadingHTTPServer((host, a.port), Handler)
    port = server.server_address[1]
    if a.lan:
        print(f"Sightline is served to the local network: open http://{lan_address()}:{port}/ on a phone "
              f"on the same Wi-Fi (and http://127.0.0.1:{port}/ here). Ctrl+C stops it.", flush=True)
    else:
        print(f"Sightline is served at http://127.0.0.1:{port}/ (this machine only; --lan for a phone). "
              f"Ctrl+C stops it.", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
