#!/usr/bin/env python3
"""Draws the page's app icons (web/icon-192.png, web/icon-512.png): a guard's
sight cone sweeping towards the hero's dot on the game's dark floor. The
drawing keeps inside the middle 80 %, the safe zone of a maskable icon.
Output is committed; run again only to change the icon."""
import math
import os
import struct
import zlib

BG = (16, 20, 24)
CONE = (255, 196, 64)
HERO = (90, 200, 255)


def pixel(x: float, y: float) -> tuple:
    # Coordinates from 0 to 1, y down. The cone: apex low left, opening up right.
    ax, ay = 0.26, 0.74
    dx, dy = x - ax, ay - y
    r = math.hypot(dx, dy)
    angle = math.degrees(math.atan2(dy, dx))
    colour = BG
    if 0.02 < r < 0.56 and 22 < angle < 68:
        fade = 1.0 - 0.55 * r / 0.56
        colour = tuple(int(BG[i] + (CONE[i] - BG[i]) * fade) for i in range(3))
    if r <= 0.055:
        colour = CONE
    if math.hypot(x - 0.70, y - 0.36) <= 0.075:
        colour = HERO
    return colour


def png(size: int) -> bytes:
    rows = []
    for j in range(size):
        row = bytearray([0])
        for i in range(size):
            # 2x2 supersampling smooths the edges.
            acc = [0, 0, 0]
            for sx in (0.25, 0.75):
                for sy in (0.25, 0.75):
                    c = pixel((i + sx) / size, (j + sy) / size)
                    for k in range(3):
                        acc[k] += c[k]
            row += bytes(v // 4 for v in acc)
        rows.append(bytes(row))
    raw = zlib.compress(b"".join(rows), 9)

    def chunk(kind: bytes, data: bytes) -> bytes:
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", raw) + chunk(b"IEND", b"")


def main() -> None:
    out = os.path.join(os.path.dirname(__file__), "..", "..", "web")
    for size in (192, 512):
        with open(os.path.join(out, f"icon-{size}.png"), "wb") as f:
            f.write(png(size))


if __name__ == "__main__":
    main()
