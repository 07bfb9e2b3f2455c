#!/usr/bin/env python3
"""Stages the browser build's copy of the game's assets, smaller for the
network: every WAV sound becomes an Ogg Vorbis file of the same name (oggenc,
from Debian's vorbis-tools; the game reads .ogg where there is no .wav), and
every JSON file is written without spaces or indentation. Other files are
copied as they are. A file already staged from the same source is kept.

Usage: pack_data.py ASSETS_DIR STAGE_DIR"""
import json
import os
import shutil
import subprocess
import sys

QUALITY = "2"  # oggenc's scale: -1 (smallest) to 10; 2 keeps the music clean


def fresh(target: str, source: str) -> bool:
    return os.path.exists(target) and os.path.getmtime(target) >= os.path.getmtime(source)


def stage(src: str, dst: str) -> None:
    if src.endswith(".wav"):
        out = dst[:-4] + ".ogg"
        if not fresh(out, src):
            subprocess.run(["oggenc", "-Q", "-q", QUALITY, "-o", out, src], check=True)
    elif src.endswith(".json"):
        if fresh(dst, src):
            return
        with open(src, encoding="utf-8") as f:
            text = f.read()
        try:
            text = json.dumps(json.loads(text), ensure_ascii=False, separators=(",", ":"))
        except ValueError as e:
            print(f"pack_data: {src}: not JSON ({e}); copied as it is", file=sys.stderr)
        with open(dst, "w", encoding="utf-8") as f:
            f.write(text)
    elif not fresh(dst, src):
        shutil.copy2(src, dst)


def main() -> int:
    if len(sys.argv) != 3 or not os.path.isfile(os.path.join(sys.argv[1], "addresses.json")):
        print("usage: pack_data.py ASSETS_DIR STAGE_DIR (ASSETS_DIR holds addresses.json)", file=sys.stderr)
        return 2
    assets, out = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    wanted = set()
    for folder, _, files in os.walk(assets):
        target = os.path.normpath(os.path.join(out, os.path.relpath(folder, assets)))
        os.makedirs(target, exist_ok=True)
        for name in files:
            stage(os.path.join(folder, name), os.path.join(target, name))
            wanted.add(os.path.join(target, name[:-4] + ".ogg" if name.endswith(".wav") else name))
    # Files of assets that are gone leave the stage too.
    for folder, _, files in os.walk(out):
        for name in files:
            if os.path.join(folder, name) not in wanted:
                os.remove(os.path.join(folder, name))
    return 0


if __name__ == "__main__":
    sys.exit(main())
