#!/usr/bin/env python3
"""The level gallery: one overhead picture per level template and a contact
sheet of all 51, in the order of the cycle (rows of 13: slot 0 and the first
ideas, then the combinations; boss and bonus last).

  tools/levels/gallery.py [--out DIR] [--sightline BIN]

Each picture is the real game scene one second after the level loaded (the
generators have laid the map out and merged it) and half a second after the
first touch (the guards are awake and show their view cones), seen from
straight above by the headless renderer (sightline --headless --overhead),
with rings where the guards (red, runners orange), the special enemies
(purple) and the followers (cyan) start and the guards' patrols dashed.
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
PROJECT = os.path.abspath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(HERE, "..", "scenes"))
sys.path.insert(0, HERE)
from marks import mark  # noqa: E402
from png import read_png, write_png  # noqa: E402

W, H, SHRINK, COLS = 300, 735, 3, 13


def level_numbers():
    out = {}
    for r in range(73):
        a = "0" if r == 0 else "boss" if r % 5 == 0 else "bonus" if r % 6 == 0 else str(r)
        out.setdefault(a, r)
    return out


def shoot(binary, number, path):
    with tempfile.NamedTemporaryFile("w", suffix=".json", delete=False) as f:
        # One frame of drag wakes the guards, so their view cones show; the hero stays put.
        json.dump({"prefs": {"LevelId": number},
                   "steps": [{"seconds": 1.0}, {"frames": 1, "joystick": [0, 1]}, {"seconds": 0.5}]}, f)
        script = f.name
    try:
        subprocess.run([binary, "--headless", "--script", script, "--overhead", "--size", f"{W}x{H}",
                        "--screenshot", path], check=True)
    finally:
        os.unlink(script)


def thumbnail(path):
    w, h, rows = read_png(path)
    tw, th = w // SHRINK, h // SHRINK
    out = []
    for y in range(th):
        line = bytearray()
        for x in range(tw):
            acc = [0, 0, 0]
            for dy in range(SHRINK):
                row = rows[y * SHRINK + dy]
                for dx in range(SHRINK):
                    i = 4 * (x * SHRINK + dx)
                    acc[0] += row[i]
                    acc[1] += row[i + 1]
                    acc[2] += row[i + 2]
            n = SHRINK * SHRINK
            line += bytes((acc[0] // n, acc[1] // n, acc[2] // n, 255))
        out.append(bytes(line))
    return tw, th, out


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--out", default=os.path.join(PROJECT, "build", "gallery"))
    p.add_argument("--sightline", default=os.path.join(PROJECT, "build", "release", "app", "sightline"))
    a = p.parse_args()
    os.makedirs(a.out, exist_ok=True)
    numbers = level_numbers()
    order = [k for k in numbers if k not in ("boss", "bonus")] + ["boss", "bonus"]
    thumbs = []
    for address in order:
        path = os.path.join(a.out, f"level_{address}.png")
        shoot(a.sightline, numbers[address], path)
        mark(path, os.path.join(PROJECT, "assets", "levels", f"{address}.json"))
        thumbs.append(thumbnail(path))
        print("pictured", address)
    tw, th = thumbs[0][0], thumbs[0][1]
    gap = 4
    rows = (len(thumbs) + COLS - 1) // COLS
    sw, sh = COLS * (tw + gap) + gap, rows * (th + gap) + gap

    def pixel(x, y):
        y = sh - 1 - y  # write_png counts rows from the bottom
        cx, cy = x // (tw + gap), y // (th + gap)
        ix, iy = x - cx * (tw + gap) - gap, y - cy * (th + gap) - gap
        k = cy * COLS + cx
        if ix < 0 or iy < 0 or ix >= tw or iy >= th or k >= len(thumbs):
            return (24, 26, 32, 255)
        row = thumbs[k][2][iy]
        return row[4 * ix:4 * ix + 4]

    sheet = os.path.join(a.out, "contact_sheet.png")
    write_png(sheet, sw, sh, pixel)
    print("contact sheet:", sheet, "(order:", " ".join(order) + ")")


if __name__ == "__main__":
    main()
