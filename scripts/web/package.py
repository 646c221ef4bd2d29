#!/usr/bin/env python3
"""Finishes the page in build/web after the link: the icons, the web-app manifest and the offline
worker; the build's file list (sizes and version) written into the page and the worker; and a
gzip copy of every file that compression makes smaller, for a server that sends compressed files
(scripts/web/serve.py does).

Usage: package.py OUT_DIR SOURCE_WEB_DIR
"""
import gzip
import hashlib
import json
import os
import struct
import sys
import zlib

# The large files the page downloads itself (with a progress bar), and the small ones the offline
# worker fetches on its own.
LARGE = ["index.wasm", "index.data"]
SMALL = ["index.html", "index.js", "manifest.webmanifest", "icon-192.png", "icon-512.png"]

# A stiletto heel in profile, in units of the icon's side (y downwards).
HEEL = [(0.13, 0.80), (0.13, 0.71), (0.30, 0.64), (0.47, 0.50), (0.62, 0.32), (0.72, 0.24), (0.82, 0.22),
        (0.88, 0.26), (0.87, 0.34), (0.81, 0.38), (0.79, 0.81), (0.75, 0.81), (0.72, 0.43), (0.60, 0.53),
        (0.44, 0.70), (0.30, 0.80)]
BACKGROUND = (0x1D, 0x23, 0x30)
COLOUR = (0xF0, 0x7A, 0xA8)


def heel_coverage(side, sub=4):
    """Coverage of each pixel by the heel, 0..1, by filling sub rows a pixel row with exact spans."""
    cover = [[0.0] * side for _ in range(side)]
    pts = [(x * side, y * side) for x, y in HEEL]
    for row in range(side):
        for s in range(sub):
            y = row + (s + 0.5) / sub
            xs = []
            for (x0, y0), (x1, y1) in zip(pts, pts[1:] + pts[:1]):
                if (y0 <= y < y1) or (y1 <= y < y0):
                    xs.append(x0 + (y - y0) * (x1 - x0) / (y1 - y0))
            xs.sort()
            for a, b in zip(xs[0::2], xs[1::2]):
                for px in range(max(0, int(a)), min(side, int(b) + 1)):
                    inside = min(b, px + 1) - max(a, px)
                    if inside > 0:
                        cover[row][px] += inside / sub
    return cover


def icon_png(side):
    cover = heel_coverage(side)
    rows = bytearray()
    for line in cover:
        rows.append(0)  # no filter
        for c in line:
            c = min(1.0, c)
            rows.extend(round(b + (f - b) * c) for b, f in zip(BACKGROUND, COLOUR))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", side, side, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


def read(path):
    with open(path, "rb") as f:
        return f.read()


def write(path, data):
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    out, src = sys.argv[1], sys.argv[2]
    for side in (192, 512):
        write(os.path.join(out, "icon-%d.png" % side), icon_png(side))
    write(os.path.join(out, "manifest.webmanifest"), read(os.path.join(src, "manifest.webmanifest")))

    # The version covers every file the worker serves: a change to any of them is a new version.
    page_path = os.path.join(out, "index.html")
    page = read(page_path).decode()
    files = {}
    version = hashlib.sha256()
    for name in LARGE + [n for n in SMALL if n != "index.html"]:
        data = read(os.path.join(out, name))
        digest = hashlib.sha256(data).hexdigest()
        files[name] = {"bytes": len(data), "sha256": digest}
        version.update(name.encode() + b"\0" + digest.encode())
    version.update(page.encode())
    build = {"version": version.hexdigest()[:16], "files": {n: files[n] for n in LARGE}}
    marker = "/*HW_BUILD*/null"
    if marker not in page:
        sys.exit("package.py: %s has no %s to fill in" % (page_path, marker))
    write(page_path, page.replace(marker, json.dumps(build, separators=(",", ":"))).encode())

    worker = read(os.path.join(src, "sw.js")).decode()
    worker = (worker.replace("/*HW_VERSION*/", build["version"])
              .replace("/*HW_SMALL_FILES*/[]", json.dumps(SMALL))
              .replace("/*HW_ALL_FILES*/[]", json.dumps(SMALL + LARGE)))
    write(os.path.join(out, "sw.js"), worker.encode())

    # Fixed time stamp and no name in the header: the same build gives the same bytes.
    for name in sorted(os.listdir(out)):
        path = os.path.join(out, name)
        if name.endswith((".gz", ".tmp", ".png")) or not os.path.isfile(path):
            continue
        data = read(path)
        packed = gzip.compress(data, 9, mtime=0)
        if len(packed) < len(data) * 0.9:
            write(path + ".gz", packed)
        elif os.path.exists(path + ".gz"):
            os.remove(path + ".gz")


if __name__ == "__main__":
    main()
