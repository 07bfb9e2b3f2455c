#!/usr/bin/env python3
"""Long reliability loops over the real game binary, too slow for CI.

  kills N     N SIGKILL cycles alternating purchase runs and level-1 wins; each
              kill lands somewhere in the run (spread over its measured length),
              then a start of the game repairs the folder and the saves are checked.
  pairs N     N pairs of games started at once on one data folder (two buyers,
              or a buyer and a winner): the second must be refused, and the money
              must match the purchases.
  diskfull    48 full-disk states on a small tmpfs (needs root to mount it):
              purchases and wins with 0..11 pages free, once or twice in a row,
              then space comes back, the game starts again and the saves are checked.
  all         the three above (400 kills, 300 pairs, the disk-full states).

Checks after each cycle: save.json readable with a Score; no temporary, journal
or file kept aside left after the start-up repair; earlier purchases kept; the
money spent equals the prices of the entries added (a gun 3, a hero 20); a
win's money never lands without its level. Prints the counts and each fault;
exits 1 when there is any.

  tools/reliability_loops.py [--binary build/release/app/sightline] all
"""
import argparse
import json
import os
import random
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
BUY = ROOT / "tests/scenarios/crash_purchases.json"
WIN_SOURCE = ROOT / "tests/scenarios/clear_level1.json"
PRICES = {"Unlockcharacters": 20, "Unlockitems": 3}
START_MONEY = 100000


def read_json(path):
    try:
        return json.loads(path.read_text())
    except (OSError, ValueError):
        return None


class Saves:
    """What a data folder holds: money, owned lists, stored level."""

    def __init__(self, folder):
        save = read_json(folder / "save/save.json")
        self.readable = isinstance(save, dict) and isinstance(save.get("Score"), str)
        self.score = int(save["Score"]) if self.readable else 0
        self.lists = {}
        for name, key in (("char.json", "Unlockcharacters"), ("items.json", "Unlockitems")):
            data = read_json(folder / "save" / name) or {}
            self.lists[key] = [(e.get("id"), e.get("name")) for e in data.get(key, [])]
        prefs = read_json(folder / "prefs.json") or {}
        self.level = prefs.get("LevelId", 0)

    def prices(self, before):
        return sum(PRICES[k] * (len(self.lists[k]) - len(before.lists[k])) for k in PRICES)


def leftovers(folder):
    out = []
    for path in folder.rglob("*"):
        name = path.name
        if name.endswith(".tmp") or ".bad" in name or name == "journal.json":
            out.append(str(path.relative_to(folder)))
    return out


def start_state(folder, level=1):
    (folder / "save").mkdir(parents=True, exist_ok=True)
    (folder / "save/save.json").write_text(json.dumps({"Score": str(START_MONEY), "Level": str(level)}))
    set_level(folder, level)


def set_level(folder, level):
    prefs = read_json(folder / "prefs.json") or {}
    prefs["LevelId"] = level
    (folder / "prefs.json").write_text(json.dumps(prefs))


class Loops:
    def __init__(self, binary, assets, seed):
        self.assets = str(assets)
        self.random = random.Random(seed)
        self.work = Path(tempfile.mkdtemp(prefix="sightline-loops-"))
        # A copy, so a rebuild during the loops does not pull the binary from under them.
        self.binary = str(self.work / "sightline")
        shutil.copy2(binary, self.binary)
        win = json.loads(WIN_SOURCE.read_text())
        win.pop("prefs", None)  # the level is set between runs, the other keys kept
        self.win = self.work / "win.json"
        self.win.write_text(json.dumps(win))
        self.faults = []
        self.table = []
        # How long each run takes (the kills spread over it); stops here when the binary cannot play.
        self.spans = {True: self.measure(BUY, 1), False: self.measure(self.win, 1)}

    def game(self, folder, script=None, frames=None):
        args = [self.binary, "--headless", "--assets", self.assets, "--data", str(folder)]
        if script:
            args += ["--script", str(script)]
        if frames:
            args += ["--frames", str(frames)]
        return args

    def repair(self, folder):
        """A start of the game: the start-up repair, one frame, and out."""
        return subprocess.run(self.game(folder, frames=1), stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                              timeout=60, text=True)

    def check(self, where, folder, before, buying, won_allowed=True):
        after = Saves(folder)
        faults = []
        left = leftovers(folder)
        if left:
            faults.append("left " + ", ".join(left))
        if not after.readable:
            faults.append("no readable save.json")
        for key in PRICES:
            if after.lists[key][: len(before.lists[key])] != before.lists[key]:
                faults.append("an earlier purchase was lost")
        spent = before.score - after.score
        added = after.prices(before)
        won = after.level == before.level + 1
        if after.level not in (before.level, before.level + 1) or (won and not won_allowed):
            faults.append("level %s after %s" % (after.level, before.level))
        if buying and not won and spent != added:
            faults.append("money %d -> %d for items worth %d" % (before.score, after.score, added))
        if won and spent > added:
            faults.append("a win lost money (%d -> %d, items %d)" % (before.score, after.score, added))
        if not buying and added:
            faults.append("a win added purchases")
        if after.score > before.score - added and not won:
            faults.append("money %d -> %d without its level (%s)" % (before.score, after.score, after.level))
        self.faults += ["%s: %s" % (where, f) for f in faults]
        return after, bool(faults)

    def measure(self, script, level):
        folder = self.work / "measure"
        subprocess.run(["rm", "-rf", str(folder)])
        start_state(folder, level)
        t = time.monotonic()
        run = subprocess.run(self.game(folder, script), stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
                             timeout=120)
        if run.returncode != 0:
            sys.exit("%s does not play %s: %s" % (self.binary, script, run.stderr.strip()))
        return time.monotonic() - t

    def kills(self, cycles):
        folder = self.work / "kills"
        start_state(folder)
        spans = self.spans
        killed = journals = purchases = wins = faulty = 0
        for cycle in range(cycles):
            buying = cycle % 2 == 0
            if not buying:
                set_level(folder, 1)
            before = Saves(folder)
            delay = self.random.uniform(0, spans[buying] * 1.1)
            proc = subprocess.Popen(self.game(folder, BUY if buying else self.win), stdout=subprocess.DEVNULL,
                                    stderr=subprocess.DEVNULL)
            time.sleep(delay)
            proc.kill()
            proc.wait()
            killed += proc.returncode == -9
            journals += (folder / "journal.json").exists()
            self.repair(folder)
            where = "kill %d (%s, after %.0f ms)" % (cycle, "buying" if buying else "winning", delay * 1000)
            after, bad = self.check(where, folder, before, buying)
            faulty += bad
            purchases += buying and after.prices(before) > 0
            wins += (not buying) and after.level == 2
        self.table.append(("kill -9 cycles (purchases and wins)", "%d cycles, %d killed while running, %d journals "
                           "completed at the next start, %d purchase runs and %d wins saved" %
                           (cycles, killed, journals, purchases, wins), faulty))

    def pairs(self, count):
        refused = both = faulty = 0
        for i in range(count):
            folder = self.work / ("pair-%d" % i)
            start_state(folder)
            before = Saves(folder)
            second = BUY if i % 2 == 0 else self.win
            procs = [subprocess.Popen(self.game(folder, s), stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
                     for s in (BUY, second)]
            results = [(p.wait(timeout=120), p.stderr.read()) for p in procs]
            said = [rc == 1 and "is in use by another game" in err for rc, err in results]
            refused += sum(said)
            both += not any(said)
            self.repair(folder)
            _, bad = self.check("pair %d (%s)" % (i, "two buyers" if i % 2 == 0 else "buyer and winner"), folder, before,
                                True)
            faulty += bad
            subprocess.run(["rm", "-rf", str(folder)])
        self.table.append(("two games on one folder", "%d pairs, %d second games refused with the message, "
                           "%d pairs where both games ran (one after the other, or together)" % (count, refused, both), faulty))

    def diskfull(self):
        mount = self.work / "full"
        mount.mkdir()
        if subprocess.run(["mount", "-t", "tmpfs", "-o", "size=512k", "tmpfs", str(mount)],
                          stderr=subprocess.DEVNULL).returncode != 0:
            self.table.append(("full disk", "skipped: cannot mount a tmpfs here (needs root)", 0))
            return
        states = hangs = faulty = 0
        try:
            for pages in range(12):
                for buying in (True, False):
                    for runs in (1, 2):
                        folder = mount / "data"
                        subprocess.run(["rm", "-rf", str(folder), str(mount / "filler")])
                        start_state(folder)
                        before = Saves(folder)
                        st = os.statvfs(mount)
                        free = st.f_bavail * st.f_frsize
                        with open(mount / "filler", "wb") as f:
                            f.write(b"\0" * max(0, free - pages * 4096))
                        for _ in range(runs):
                            try:
                                subprocess.run(self.game(folder, BUY if buying else self.win), stdout=subprocess.DEVNULL,
                                               stderr=subprocess.DEVNULL, timeout=60)
                            except subprocess.TimeoutExpired:
                                hangs += 1
                                self.faults.append("disk full, %d pages: the game hung" % pages)
                        (mount / "filler").unlink()
                        self.repair(folder)
                        where = "disk full (%d pages free, %s, %d run%s)" % (pages, "buying" if buying else "winning",
                                                                              runs, "s" if runs > 1 else "")
                        _, bad = self.check(where, folder, before, buying)
                        faulty += bad
                        states += 1
        finally:
            subprocess.run(["umount", str(mount)])
        self.table.append(("full disk (tmpfs)", "%d states (0..11 pages free, purchases and wins, one or two runs), "
                           "%d hangs" % (states, hangs), faulty))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--binary", default=str(ROOT / "build/release/app/sightline"))
    parser.add_argument("--assets", default=str(ROOT / "assets"))
    parser.add_argument("--seed", type=int, default=31)
    parser.add_argument("loop", choices=["kills", "pairs", "diskfull", "all"])
    parser.add_argument("count", type=int, nargs="?")
    a = parser.parse_args()
    loops = Loops(a.binary, a.assets, a.seed)
    if a.loop in ("kills", "all"):
        loops.kills(a.count or 400)
    if a.loop in ("pairs", "all"):
        loops.pairs(a.count if a.loop == "pairs" and a.count else 300)
    if a.loop in ("diskfull", "all"):
        loops.diskfull()
    print("| loop | what ran | cycles with faults |")
    print("|---|---|---|")
    for name, what, faulty in loops.table:
        print("| %s | %s | %d |" % (name, what, faulty))
    for f in loops.faults:
        print("fault: " + f)
    subprocess.run(["rm", "-rf", str(loops.work)])
    return 1 if loops.faults else 0


if __name__ == "__main__":
    sys.exit(main())
