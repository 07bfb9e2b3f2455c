#!/usr/bin/env python3
"""Whether a level can be won: the rule the authoring tool applies to the
shipped levels (author.py) and the game applies to a player's colour map
(levelbuild/Reachability.cpp, which must agree with map_problems below; the
test tests/levelbuild/reachability_test.cpp runs both on the same maps).

The hero's body keeps one cell from every solid cell and two from a laser;
props keep their cells out of the way. From the hero start the free cells
are walked four ways. The exit's cell must be reached, a guard must stand
clear of solid cells with a reached cell within 3, a follower a reached cell
within 1, and a coin must not lie on a solid cell.

    tools/levels/reach.py MAP.png     one line per problem, "what at x y"
                                      (row 0 at the bottom); status 1 if any
"""
import collections
import os
import sys

# What a prop keeps out of the hero's way, in cells around its pixel (x from, x to, y from, y to).
PROP_BLOCKS = {"barrel": [(-1, 1, -1, 1)], "crate": [(-1, 1, -1, 1)], "spinner": [(-1, 1, -1, 1)],
               "wheel": [(-3, 3, -1, 2)],
               "floor_button": [(-5, -3, 4, 14), (3, 7, 4, 14), (-5, 7, 13, 14)],
               "door": [(-9, -3, -1, 1), (3, 9, -1, 1)]}


def block(hard, kind, cx, cy):
    """Adds the cells the prop `kind` at cell (cx, cy) keeps out of the way."""
    for (a, b, e, f) in PROP_BLOCKS.get(kind, []):
        hard |= {(cx + i, cy + j) for i in range(a, b + 1) for j in range(e, f + 1)}


def blocked_by(hard, lasers):
    """The cells the hero's body cannot take: within one cell of a solid
    cell, within two of a laser (its hit box reaches further ahead)."""
    blocked = set()
    for (x, y) in hard:
        r = 2 if (x, y) in lasers else 1
        for dx in range(-r, r + 1):
            for dy in range(-r, r + 1):
                blocked.add((x + dx, y + dy))
    return blocked


def walk(start, blocked, floor):
    """The cells reached from `start`, four ways, over `floor` (a set or a
    test) and not `blocked`."""
    inside = floor.__contains__ if hasattr(floor, "__contains__") else floor
    seen, todo = {start}, collections.deque([start])
    while todo:
        x, y = todo.popleft()
        for n in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
            if inside(n) and n not in seen and n not in blocked:
                seen.add(n)
                todo.append(n)
    return seen


def near(seen, c, r):
    return any((c[0] + dx, c[1] + dy) in seen for dx in range(-r, r + 1) for dy in range(-r, r + 1))


# The legend's colours as map_problems reads them (legend.py).
SOLID_RGB = {(0, 0, 0), (0, 0, 255), (153, 102, 51), (255, 0, 0)}
LASER_RGB = (255, 0, 0)
PROP_RGB = {(153, 51, 0): "barrel", (153, 0, 255): "spinner", (102, 51, 0): "door", (255, 153, 0): "floor_button"}
HERO, EXIT, GUARD, FOLLOWER, MONEY = (255, 255, 255), (0, 255, 0), (255, 255, 0), (0, 153, 255), (255, 0, 255)


def map_problems(width, height, pixel):
    """The problems of a colour map, [(what, x, y)], in the game's order:
    hero start, exit, then guards, followers and coins column by column from
    the left, each column bottom-up. `pixel(x, y)` gives (r, g, b, a), row 0
    at the bottom; only fully opaque pixels count."""
    kinds = {}
    for x in range(width):
        for y in range(height):
            r, g, b, a = pixel(x, y)
            if a == 255:
                kinds[(x, y)] = (r, g, b)
    inside = lambda c: 0 <= c[0] < width and 0 <= c[1] < height
    hard = {c for c, k in kinds.items() if k in SOLID_RGB}
    for c, k in kinds.items():
        if k in PROP_RGB:
            block(hard, PROP_RGB[k], *c)
    hard = {c for c in hard if inside(c)}
    lasers = {c for c, k in kinds.items() if k == LASER_RGB}
    blocked = blocked_by(hard, lasers)
    first = lambda want: next((c for c in sorted(kinds) if kinds[c] == want), None)
    hero, exit_ = first(HERO), first(EXIT)
    out, seen = [], set()
    if hero is not None:
        if hero in blocked:
            out.append(("the hero starts in a wall (a cell from a wall, two from a laser)",) + hero)
        else:
            seen = walk(hero, blocked, inside)
    if exit_ is not None and hero is not None and exit_ not in seen:
        out.append(("the exit cannot be reached from the hero's start",) + exit_)
    walled_in = lambda c: all(not inside(n) or n in hard
                              for n in ((c[0] + 1, c[1]), (c[0] - 1, c[1]), (c[0], c[1] + 1), (c[0], c[1] - 1)))
    for c in sorted(kinds):
        k = kinds[c]
        if k == GUARD:
            if c in hard or walled_in(c):
                out.append(("a guard is drawn inside a wall",) + c)
            elif not near(seen, c, 3):
                out.append(("a guard cannot be reached",) + c)
        elif k == FOLLOWER:
            if not near(seen, c, 1):
                out.append(("a follower cannot be reached",) + c)
        elif k == MONEY and c in hard:
            out.append(("a coin lies in a wall",) + c)
    return out


def main(argv):
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    from png import read_png
    if len(argv) != 2:
        print(__doc__.strip().splitlines()[-2].strip(), file=sys.stderr)
        return 2
    width, height, rows = read_png(argv[1])

    def pixel(x, y):
        row = rows[height - 1 - y]
        return tuple(row[4 * x:4 * x + 4])
    found = map_problems(width, height, pixel)
    for what, x, y in found:
        print(f"{what} at {x} {y}")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
