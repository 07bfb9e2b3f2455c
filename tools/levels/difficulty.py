#!/usr/bin/env python3
"""The difficulty curve: the autoplay bot's risk figures for every level
template in slot order, one panel each for the time the hero was seen, the
hits it took and the time to clear the level, as one picture.

  tools/levels/difficulty.py [--figures FILE] [--out PNG] [--build DIR]

Without --figures it plays every template first (tools/autoplay-figures.sh,
one template per core). A bar that stands well above the average of its
eight neighbours in slot order is drawn red: a level that breaks the curve.
Bars are numbered by template under the bottom panel, every fifth slot.
"""
import argparse
import json
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
PROJECT = os.path.abspath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)
from png import write_png  # noqa: E402

# A 3 x 5 pixel font for the labels (digits and the few letters used).
GLYPHS = {
    "0": "111101101101111", "1": "010110010010111", "2": "111001111100111", "3": "111001111001111",
    "4": "101101111001001", "5": "111100111001111", "6": "111100111101111", "7": "111001010010010",
    "8": "111101111101111", "9": "111101111001111", "s": "000011110001110", "e": "000111111100111",
    "n": "000110101101101", "h": "100100111101101", "i": "010000010010010", "t": "010111010010011",
    "c": "000111100100111", "l": "110010010010111", "a": "000011101101011", "r": "000101110100100",
    "b": "100100111101111", "o": "000111101101111", "u": "000101101101111", " ": "000000000000000",
    "x": "000101010010101", "m": "000111111101101",
}

PANELS = [("seen_seconds", "seen s"), ("hits", "hits"), ("clear_seconds", "clear s")]
BAR, GAP, PANEL_H, MARGIN, SCALE = 10, 4, 150, 30, 2
BACK, AXIS, NORMAL, OUTLIER, INK = (24, 26, 32), (90, 94, 104), (236, 176, 48), (232, 64, 56), (220, 222, 228)


def load(path):
    with open(path) as f:
        return [json.loads(line) for line in f if line.strip()]


def play_all(build):
    out = subprocess.run([os.path.join(PROJECT, "tools", "autoplay-figures.sh"), build], check=True,
                         capture_output=True, text=True, cwd=PROJECT).stdout
    return [json.loads(line) for line in out.splitlines() if line.strip()]


def outliers(values):
    """Indices whose value stands above 1.6 x the mean of its eight neighbours (and clearly above zero)."""
    marked = set()
    for i, v in enumerate(values):
        around = values[max(0, i - 4):i] + values[i + 1:i + 5]
        mean = sum(around) / len(around) if around else 0
        if v > 1.6 * mean and v - mean > 0.15 * (max(values) or 1):
            marked.add(i)
    return marked


def render(rows, path):
    n = len(rows)
    width = MARGIN * 2 + n * (BAR + GAP)
    height = MARGIN + len(PANELS) * (PANEL_H + MARGIN) + 20
    canvas = [[BACK] * width for _ in range(height)]

    def put(x, y, colour):
        if 0 <= x < width and 0 <= y < height:
            canvas[y][x] = colour

    def text(x, y, s):
        for ch in s:
            g = GLYPHS.get(ch, GLYPHS[" "])
            for gy in range(5):
                for gx in range(3):
                    if g[gy * 3 + gx] == "1":
                        for sy in range(SCALE):
                            for sx in range(SCALE):
                                put(x + gx * SCALE + sx, y + gy * SCALE + sy, INK)
            x += 4 * SCALE

    for p, (key, label) in enumerate(PANELS):
        top = MARGIN + p * (PANEL_H + MARGIN)
        base = top + PANEL_H
        values = [float(r.get(key, 0) or 0) for r in rows]
        peak = max(values) or 1.0
        red = outliers(values)
        text(MARGIN, top - 14, label + " " + ("%d" % round(peak)) + " max")
        for x in range(MARGIN - 4, width - MARGIN + 4):
            put(x, base, AXIS)
        for i, v in enumerate(values):
            h = int(round(v / peak * (PANEL_H - 4)))
            x0 = MARGIN + i * (BAR + GAP)
            colour = OUTLIER if i in red else NORMAL
            if not rows[i].get("won", True):
                colour = (150, 60, 200)
            for y in range(base - h, base):
                for x in range(x0, x0 + BAR):
                    put(x, y, colour)
    bottom = MARGIN + len(PANELS) * (PANEL_H + MARGIN) - MARGIN + 6
    for i, r in enumerate(rows):
        if i % 5 == 0:
            text(MARGIN + i * (BAR + GAP), bottom, str(r.get("level", i)))
    write_png(path, width, height, lambda x, y: canvas[height - 1 - y][x] + (255,))


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--figures", help="JSON lines from tools/autoplay-figures.sh (default: play them now)")
    ap.add_argument("--out", default=os.path.join(PROJECT, "docs", "screenshots", "levels", "difficulty.png"))
    ap.add_argument("--build", default=os.path.join(PROJECT, "build", "release"))
    args = ap.parse_args()
    rows = load(args.figures) if args.figures else play_all(args.build)
    if not rows:
        sys.exit("difficulty: no figures")
    render(rows, args.out)
    print("difficulty: %d templates -> %s" % (len(rows), args.out))
    for (key, label) in PANELS:
        values = [float(r.get(key, 0) or 0) for r in rows]
        marked = sorted(outliers(values))
        if marked:
            print("  %s breaks the curve at levels %s" % (label, ", ".join(str(rows[i].get("level", i)) for i in marked)))


if __name__ == "__main__":
    main()
