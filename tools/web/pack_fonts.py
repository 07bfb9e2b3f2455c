#!/usr/bin/env python3
"""Cuts the interface fonts down for the browser build: DejaVu Sans holds
thousands of glyphs, the game draws a few hundred. Keeps Latin (with its
extensions), Greek, Cyrillic, punctuation and common symbols, plus every
character the game's texts hold (the localisation tables and the assets' JSON),
with their kerning; drops hinting (stb_truetype does not use it). Uses
pyftsubset from Debian's fonttools.

Usage: pack_fonts.py SOURCE_ROOT OUT_DIR FONT.ttf..."""
import glob
import os
import subprocess
import sys

RANGES = ("U+0020-007E,U+00A0-024F,U+0300-036F,U+0370-03FF,U+0400-052F,U+1E00-1EFF,U+2000-206F,"
          "U+20A0-20CF,U+2100-215F,U+2190-21FF,U+2200-22FF,U+25A0-25FF,U+2600-26FF,U+FFFD")


def texts(root: str) -> str:
    chars = set()
    files = glob.glob(os.path.join(root, "localisation", "*.cpp")) + glob.glob(
        os.path.join(root, "assets", "**", "*.json"), recursive=True)
    for name in files:
        with open(name, encoding="utf-8", errors="ignore") as f:
            chars.update(c for c in f.read() if ord(c) > 0x7E)
    return "".join(sorted(chars))


def main() -> int:
    root, out, fonts = sys.argv[1], sys.argv[2], sys.argv[3:]
    os.makedirs(out, exist_ok=True)
    text_file = os.path.join(out, "texts.txt")
    with open(text_file, "w", encoding="utf-8") as f:
        f.write(texts(root))
    for font in fonts:
        target = os.path.join(out, os.path.basename(font))
        subprocess.run(["pyftsubset", font, f"--unicodes={RANGES}", f"--text-file={text_file}",
                        "--layout-features=*", "--legacy-kern", "--no-hinting", "--notdef-outline",
                        f"--output-file={target}"], check=True)
    os.remove(text_file)
    return 0


if __name__ == "__main__":
    sys.exit(main())
