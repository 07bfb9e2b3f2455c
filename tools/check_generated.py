#!/usr/bin/env python3
"""Regenerates every generated asset into a temporary copy of the project and
compares it with the committed assets/: fails (status 1) listing each file
that differs, is missing or is new. Run by ctest as generated_assets.

  tools/check_generated.py [--sightline BIN] [--soundsynth BIN]
"""
import argparse
import filecmp
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
PROJECT = os.path.dirname(HERE)


def files(root):
    out = set()
    for d, _, names in os.walk(root):
        for n in names:
            if n.endswith(".pyc"):
                continue
            out.add(os.path.relpath(os.path.join(d, n), root))
    return out


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--sightline", default=os.path.join(PROJECT, "build", "release", "app", "sightline"))
    p.add_argument("--soundsynth", default=os.path.join(PROJECT, "build", "release", "tools", "soundsynth", "soundsynth"))
    a = p.parse_args()
    with tempfile.TemporaryDirectory(prefix="sightline-regen-") as tmp:
        for d in ("tools", "assets"):
            shutil.copytree(os.path.join(PROJECT, d), os.path.join(tmp, d),
                            ignore=shutil.ignore_patterns("__pycache__"))
        subprocess.run([sys.executable, os.path.join(HERE, "regenerate.py"), "--root", tmp,
                        "--sightline", a.sightline, "--soundsynth", a.soundsynth], check=True,
                       stdout=subprocess.DEVNULL)
        mine, theirs = os.path.join(PROJECT, "assets"), os.path.join(tmp, "assets")
        before, after = files(mine), files(theirs)
        problems = [f"new, not committed: {f}" for f in sorted(after - before)]
        problems += [f"no longer generated: {f}" for f in sorted(before - after)]
        problems += [f"differs: {f}" for f in sorted(before & after)
                     if not filecmp.cmp(os.path.join(mine, f), os.path.join(theirs, f), shallow=False)]
    if problems:
        print("generated assets are not what the generators write (run tools/regenerate.py):")
        print("\n".join("  " + p for p in problems))
        return 1
    print("every generated asset matches its generator")
    return 0


if __name__ == "__main__":
    sys.exit(main())
