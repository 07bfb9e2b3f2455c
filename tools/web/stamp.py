#!/usr/bin/env python3
"""Writes the service worker of a built page: the list of every file in the
site folder and a version made of their contents, so that each new build
replaces the browser's offline copy whole.

Usage: stamp.py SITE_DIR TEMPLATE (web/sw.js); writes SITE_DIR/sw.js."""
import hashlib
import json
import os
import sys


def main() -> int:
    site, template = sys.argv[1], sys.argv[2]
    files = sorted(f for f in os.listdir(site) if os.path.isfile(os.path.join(site, f)) and f != "sw.js")
    digest = hashlib.sha256()
    for name in files:
        digest.update(name.encode())
        with open(os.path.join(site, name), "rb") as f:
            digest.update(hashlib.sha256(f.read()).digest())
    with open(template, encoding="utf-8") as f:
        text = f.read()
    listed = ["./"] + [f for f in files if f != "index.html"] + ["index.html"]
    text = text.replace("__VERSION__", digest.hexdigest()[:16]).replace("__FILES__", json.dumps(listed))
    with open(os.path.join(site, "sw.js"), "w", encoding="utf-8") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
