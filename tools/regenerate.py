#!/usr/bin/env python3
"""Regenerates every generated asset, in order: characters, props, guards,
special enemies, followers, scenes, the levels (colour maps and templates), the sounds, and the
navigation bakes of every level.

  tools/regenerate.py [--root DIR] [--sightline BIN] [--soundsynth BIN]

--root is a copy of the project (its tools/ and assets/) to regenerate in
place of this one; the binaries default to build/release of this project.
"""
import argparse
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
PROJECT = os.path.dirname(HERE)
GENERATORS = [
    "tools/characters/make_characters.py",
    "tools/scenes/make_props.py",
    "tools/scenes/make_guards.py",
    "tools/scenes/make_special.py",
    "tools/scenes/make_followers.py",
    "tools/scenes/make_scenes.py",
    "tools/levels/author.py",
]


def run(cmd, cwd):
    result = subprocess.run(cmd, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if result.returncode != 0:
        sys.stderr.write(result.stdout)
        raise SystemExit(f"regenerate: {' '.join(cmd)} failed ({result.returncode})")


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--root", default=PROJECT)
    p.add_argument("--sightline", default=os.path.join(PROJECT, "build", "release", "app", "sightline"))
    p.add_argument("--soundsynth", default=os.path.join(PROJECT, "build", "release", "tools", "soundsynth", "soundsynth"))
    a = p.parse_args()
    root = os.path.abspath(a.root)
    for g in GENERATORS:
        run([sys.executable, os.path.join(root, g)], root)
    if os.path.exists(a.soundsynth):
        run([a.soundsynth, os.path.join(root, "assets", "sounds")], root)
    else:
        print("regenerate: no soundsynth binary; sounds left as they are")
    run([a.sightline, "--bake-navigation", "--assets", os.path.join(root, "assets")], root)
    print("regenerated", root)


if __name__ == "__main__":
    main()
