"""Serves the web build's static site on the local machine, as any static web server would,
with what the page needs of one: the right types (application/wasm, the manifest's) and the
files compressed with gzip for a browser that accepts it (the program and its data shrink to
a third). Every answer asks the browser to check for a newer file, so a rebuilt page is seen on
the next visit; the page's service worker keeps it for use offline.

Usage: serve-web.py SITE_DIR [PORT]   (Debian's /usr/bin/python3, standard library only)
"""
import email.utils
import functools
import gzip
import http.server
import io
import os
import sys

TYPES = {
    ".wasm": "application/wasm",
    ".webmanifest": "application/manifest+json",
    ".js": "text/javascript",
    ".data": "application/octet-stream",
}
# Already compressed: sent as they are.
STORED = {".png"}


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}
    compressed = {}  # path -> (modification time, gzip bytes)

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        accepts = "gzip" in self.headers.get("Accept-Encoding", "")
        if (not accepts or not os.path.isfile(path)
                or os.path.splitext(path)[1] in STORED):
            return super().send_head()
        stamp = os.stat(path).st_mtime_ns
        modified = email.utils.formatdate(stamp / 1e9, usegmt=True)
        since = self.headers.get("If-Modified-Since")
        if since:
            try:
                if email.utils.parsedate_to_datetime(since).timestamp() >= stamp // 10**9:
                    self.send_response(304)
                    self.end_headers()
                    return None
            except (TypeError, ValueError):
                pass
        kept = self.compressed.get(path)
        if kept is None or kept[0] != stamp:
            with open(path, "rb") as f:
                kept = (stamp, gzip.compress(f.read(), 9))
            self.compressed[path] = kept
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(kept[1])))
        self.send_header("Last-Modified", modified)
        self.send_header("Vary", "Accept-Encoding")
        self.end_headers()
        return io.BytesIO(kept[1])


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    port = int(sys.argv[2]) if len(sys.argv) == 3 else 8000
    handler = functools.partial(Handler, directory=sys.argv[1])
    with http.server.ThreadingHTTPServer(("127.0.0.1", port), handler) as server:
        print(f"Nimro10 is served on http://localhost:{port}/ (Ctrl+C stops the server)")
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()
