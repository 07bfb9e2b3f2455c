#!/usr/bin/env python3
"""The level-authoring tool: writes every level's colour map (assets/maps/A.png),
its template (assets/levels/A.json), the piece templates (assets/pieces/), the
user-map template (assets/levels/usermap.json) and the address catalogue,
from the short descriptions in designs.py.

A level's map draws its walls (the solid cells next to the floor of its
rooms), low cover, crates, lasers, the hero start, the coins and the guards'
places, laid out by four LevelGenerators (three of them merged by a
CombineMesh). Its template holds what the map cannot: the floor with its
checker (merged too), the solid mass around the rooms, the navigation owner
with the guards (their patrol routes, in the order the generator reaches
their yellow pixels), the special enemies and the followers, the exit with
its finish route, the money, the stand-off zones and the interactive props
under the names the game and its tests address. The map also shows the
named pieces in their legend colours, so `sightline --map assets/maps/A.png`
plays the same layout.

Each level is checked: the hero can walk from the start to the exit, to
every guard and every follower; guards, followers and props stand on free
floor; no two ordinary levels share a layout.

  python3 tools/levels/author.py
"""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "scenes"))
sys.path.insert(0, HERE)

import designs  # noqa: E402
import looks  # noqa: E402
import make_boss  # noqa: E402
import pieces  # noqa: E402
import reach  # noqa: E402
from layout import Field, checker, px, rectangles, world_box  # noqa: E402
from legend import LEGEND, color, rgba  # noqa: E402
from make_levels import BACK, FRONT, LENGTH, addresses, box, bundle_pile, coin, exit_gate  # noqa: E402
from png import write_png  # noqa: E402
from ui import comp, node, ref  # noqa: E402

ASSETS = os.path.join(HERE, "..", "..", "assets")
ROWS = int(LENGTH * 2)
EXIT_Z = LENGTH - 6.5
GUARD_TEMPLATES = {"normal": ("Enemynormal", "characters/guard"), "runner": ("Enemyrunner", "characters/guard_runner")}
MASS_HEIGHT = pieces.WALL_HEIGHT - 0.2  # just below the walls' caps, which stand proud of it as a rim


def cell_of(x, z):
    return px(x), px(z)


def field_of(d):
    return Field(d.rooms, d.walls, d.left, d.right, BACK, FRONT, ROWS)


# ---- rasterising a description ------------------------------------------------------

def rasterise(d, field):
    """The level's colour map: {(x, y): legend key}."""
    grid = {c: "wall" for c in field.walls}

    def fill(x0, z0, x1, z1, key):
        for x in range(px(x0), px(x1)):
            for y in range(px(z0), px(z1)):
                if field.in_map((x, y)):
                    grid[(x, y)] = key

    for c in d.cover:
        fill(*c, "cover")
    for c in d.crates:
        fill(*c, "crate")
    for (x0, x1, z) in d.lasers:
        fill(x0, z, x1, z + 0.5, "laser")
    for m in d.coins:
        grid[cell_of(*m)] = "money"
    for (x, z) in d.zones:
        grid[cell_of(x, z)] = "zone"
    for (kind, x, z) in d.props:
        grid[cell_of(x, z)] = {"floor_button": "button", "wheel": "spinner"}.get(kind, kind)
    for g in d.guards:
        grid[cell_of(g.x, g.z)] = "guard"
    for s in d.specials:
        grid[cell_of(s.x, s.z)] = "special"
    for f in d.followers:
        grid[cell_of(*f)] = "follower"
    grid[cell_of(*d.start)] = "hero"
    grid[cell_of(d.exit_x, EXIT_Z)] = "exit"
    return grid


def write_map(path, grid, cols, rows=ROWS):
    write_png(path, cols, rows, lambda x, y: rgba(grid[(x, y)]) if (x, y) in grid else (0, 0, 0, 0))


# ---- checks --------------------------------------------------------------------------

SOLID = {"wall", "cover", "crate", "laser"}
def blocked_cells(d, field, grid):
    """The solid cells, and the cells the hero cannot take (reach.py's rule)."""
    hard = {c for c, k in grid.items() if k in SOLID} | field.mass
    for (kind, x, z) in d.props:
        reach.block(hard, kind, *cell_of(x, z))
    lasers = {c for c in hard if grid.get(c) == "laser"}
    return hard, reach.blocked_by(hard, lasers)


def settle_coins(d, field):
    """Moves each coin of a default trail to the nearest cell clear of walls,
    props and pieces (and of the other coins)."""
    if not d.auto_coins:
        return
    hard, _ = blocked_cells(d, field, rasterise(d, field))
    taken = set()
    out = []
    for (x, z) in d.coins:
        c = cell_of(x, z)
        for r in range(0, 12):
            ring = [(c[0] + i, c[1] + j) for i in range(-r, r + 1) for j in range(-r, r + 1) if max(abs(i), abs(j)) == r]
            ok = [n for n in ring if n in field.floor and n not in taken and
                  not any((n[0] + i, n[1] + j) in hard for i in (-1, 0, 1) for j in (-1, 0, 1))]
            if ok:
                n = min(ok)
                taken.add(n)
                out.append((n[0] * 0.5, n[1] * 0.5))
                break
    d.coins = out


def check(address, d, field, grid):
    hard, blocked = blocked_cells(d, field, grid)
    start = cell_of(*d.start)
    seen = reach.walk(start, blocked, field.floor)
    near = lambda c, r: reach.near(seen, c, r)
    problems = []
    if start not in field.floor or start in blocked:
        problems.append(f"the hero starts in a wall at {d.start}")
    if cell_of(d.exit_x, EXIT_Z) not in seen:
        problems.append("the exit cannot be reached")
    for g in d.guards:
        c = cell_of(g.x, g.z)
        if c in hard or c not in field.floor:
            problems.append(f"guard at ({g.x}, {g.z}) stands in a wall")
        elif not near(c, 3):
            problems.append(f"guard at ({g.x}, {g.z}) cannot be reached")
        for dx, dz in [(0, 0)] + patrol(g, d):
            w = cell_of(g.x + dx, g.z + dz)
            if (dx, dz) != (0, 0) and (w in hard or w not in field.floor):
                problems.append(f"guard at ({g.x}, {g.z}) patrols into a wall at {(g.x + dx, g.z + dz)}")
            if abs(g.x + dx - d.exit_x) < 3.5 and EXIT_Z - 1.5 < g.z + dz < EXIT_Z + 6.5:
                problems.append(f"guard at ({g.x}, {g.z}) walks in the exit's way at {(g.x + dx, g.z + dz)}")
    for s in d.specials:
        if cell_of(s.x, s.z) in hard:
            problems.append(f"special enemy at ({s.x}, {s.z}) stands in a wall")
    for f in d.followers:
        if not near(cell_of(*f), 1):
            problems.append(f"follower at {f} cannot be reached")
    for m in d.coins:
        if cell_of(*m) in hard or cell_of(*m) not in field.floor:
            problems.append(f"coin at {m} lies in a wall")
    if problems:
        if os.environ.get("LEVELS_LENIENT"):  # while designing: report every level at once
            print(f"level {address}: " + "; ".join(problems))
            return
        raise SystemExit(f"level {address}: " + "; ".join(problems))


# ---- the template ------------------------------------------------------------------------

def table(*keys):
    out = []
    for k in keys:
        entry = {"color": color(k)}
        if LEGEND[k][1]:
            entry["prefab"] = LEGEND[k][1]
        out.append(entry)
    return out


def map_layer(name, map_path, keys, merged, material=None, layer="Wall", wall=False, money=None):
    """One generator over the level's map with the table `keys`; merged layers
    carry the combiner, its mesh, collider and navigation obstacle."""
    comps = []
    if merged:
        fields = {"mesh": "", "color": [1, 1, 1, 1]}
        if material:
            fields["material"] = material
        comps += [comp("MeshRenderer", **fields), comp("MeshCollider"),
                  comp("NavMeshSource", walkable=False, includeChildren=False)]
        if wall:
            comps.append(comp("wall"))
    gen = {"map": map_path, "colorMappings": table(*keys)}
    if money:
        gen["moneyparent"] = ref(money)
    comps.append(comp("LevelGenerator", **gen))
    if merged:
        comps.append(comp("CombineMesh"))
    return node(name, comps, tag="Wall" if merged else None, layer=layer if merged else None)


def patrol(g, d=None):
    """Waypoints relative to the guard's container."""
    return g.route_points()


def guard_node(index, g):
    label, template = GUARD_TEMPLATES[g.kind]
    route = patrol(g)
    ids = [f"guard{index}waypoint{k}" for k in range(len(route))]
    points = node("Waypoints", [], [node(f"Waypoint{k}", id=ids[k], position=[round(dx, 2), 0, round(dz, 2)])
                                    for k, (dx, dz) in enumerate(route)])
    figure = {"name": label, "template": template, "rotation": [0, g.facing, 0],
              "set": [{"child": "", "component": "enemy", "field": "waypoints", "value": [ref(i) for i in ids]}]}
    return node(f"Guard{index}", [], [figure, points], position=[g.x, 0, g.z])


def opening(d, field):
    """The coins and bundles every level opens with: a pair of coins to the
    hero's left close enough to be worth one coin sound, a lone coin further
    on, a pile of twelve bundles to its right (enough to start the second
    column on the hero's back); where the start room is narrow they move up
    the level instead."""
    x0, z0 = d.start
    hard, _ = blocked_cells(d, field, rasterise(d, field))

    def free(x, z):
        c = cell_of(x, z)
        return c in field.floor and not any((c[0] + i, c[1] + j) in hard for i in (-1, 0, 1) for j in (-1, 0, 1))

    def first(*spots):
        return next((s for s in spots if free(*s)), spots[-1])

    pair = first((x0 - 2.8, z0), (x0 - 2.8, z0 + 2.5), (x0 + 2.8, z0 + 2.5), (x0, z0 + 3.0))
    lone = first((x0 - 7.8, z0), (x0 - 4.5, z0 + 5.0), (x0 + 4.5, z0 + 5.0), (x0, z0 + 7.0))
    pile = first((x0 + 4.5, z0), (x0 + 3.0, z0 + 1.5), (x0 - 3.0, z0 + 4.5), (x0, z0 + 5.0))
    return [coin("CoinPairA", pair[0], pair[1]), coin("CoinPairB", pair[0] - 0.6, pair[1]),
            coin("CoinLone", *lone), bundle_pile("StartPile", pile[0], pile[1], 12)]


def money_group(d, field):
    """Child 0 is never used; children 1.. are the pickups the map's magenta
    pixels turn on, in the order the generator reaches them; the opening coins
    and bundles, and the level's piles, follow."""
    order = sorted(d.coins, key=lambda m: cell_of(*m))
    slots = [node("Spare", active=False)]
    for k, (x, z) in enumerate(order):
        c = coin("Coin", 0, 0)
        c["position"] = [0, 0.6, 0]
        slots.append(node(f"Pickup{k + 1}", [], [c], position=[x, 0, z], active=False))
    piles = [bundle_pile(f"Pile{k}", x, z, n) for k, (x, z, n) in enumerate(d.piles)]
    return node("Money", [], slots + opening(d, field) + piles, id="money")


def floor_group(d, field, palette):
    """The floor under the whole field, and the light squares of its checker
    over the rooms, merged into one mesh."""
    x0, x1 = field.i0 * 0.5 - 0.25, field.i1 * 0.5 - 0.25
    floor = box("Floor", ((x0 + x1) / 2, -0.5, (FRONT + BACK) / 2), (x1 - x0, 1, FRONT - BACK), palette.floor,
                "walk", walkable=True)
    floor["id"] = "floor"
    tiles = []
    for k, r in enumerate(rectangles(checker(field.floor))):
        cx, cz, sx, sz = world_box(r)
        tiles.append(node(f"Tile{k}", [comp("MeshRenderer", mesh="box", color=palette.tile, castShadows=False)],
                          position=[round(cx, 3), 0.004, round(cz, 3)], scale=[round(sx, 3), 0.008, round(sz, 3)]))
    checker_node = node("FloorChecker", [comp("MeshRenderer", mesh="", color=[1, 1, 1, 1], castShadows=False),
                                         comp("CombineMesh")], tiles)
    return [floor, checker_node]


def mass_group(field):
    """The solid block the rooms are cut from: boxes of the walls' material,
    a shade darker, just below the walls' caps."""
    blocks = []
    for k, r in enumerate(rectangles(field.mass)):
        cx, cz, sx, sz = world_box(r)
        blocks.append(node(f"Mass{k}", [
            comp("MeshRenderer", mesh="box", material="Materials/wall", color=looks.MASS_SHADE),
            comp("BoxCollider"), comp("NavMeshSource", walkable=False), comp("wall"),
        ], position=[round(cx, 3), MASS_HEIGHT / 2, round(cz, 3)], scale=[round(sx, 3), MASS_HEIGHT, round(sz, 3)],
            tag="Wall", layer="Wall"))
    return node("Mass", [], blocks)


def props_group(d):
    counts, out = {}, []
    for kind, x, z in d.props:
        counts[kind] = counts.get(kind, 0) + 1
        name = "".join(w.capitalize() for w in kind.split("_")) + (str(counts[kind] - 1) if counts[kind] > 1 else "")
        out.append({"name": name, "template": f"props/{kind}", "position": [x, 0, z]})
    return node("Props", [], out) if out else None


def hazards_group(d):
    zones = []
    for k, (x, z) in enumerate(d.zones):
        zones.append({"name": "StandOffZone" + (str(k) if k else ""), "template": "pieces/standoff",
                      "position": [x, 0, z]})
    return node("Hazards", [], zones)


def level_template(address, d, field):
    kind = "boss" if address == "boss" else "bonus" if address == "bonus" else "ordinary"
    name = {"boss": "bosslevel", "bonus": "bonus"}.get(kind, "level" + address)
    map_path = f"maps/{address}.png"
    palette = looks.palette(address)
    guards = sorted(d.guards, key=lambda g: cell_of(g.x, g.z))
    groups = [node("Guards", [], [guard_node(i, g) for i, g in enumerate(guards)])]
    if d.specials:
        # In the order the generator reaches their grey cells, as the hub lists them.
        specials = sorted(d.specials, key=lambda s: cell_of(s.x, s.z))
        groups.append(node("SpecialEnemies", [], [make_boss.candidate(i, (s.x, s.z), s.loop,
                                                                      [[fx, 0, fz] for fx, fz in s.flee])
                                                  for i, s in enumerate(specials)]))
    if d.followers:
        groups.append(node("Followers", [], [{"name": "Follower", "template": "characters/follower",
                                              "position": [x, 0, z], "rotation": [0, 180, 0]}
                                             for x, z in d.followers]))
    agents = node("AllAgents", [], groups, id="agents")
    navigation = node("Navigation", [comp("NavigationBaker", surfaces=[ref("floor")], AllAgents=ref("agents"))])
    layout = node("Layout", [], [
        map_layer("WallMap", map_path, ["wall"], True, material="Materials/wall", wall=True),
        map_layer("CoverMap", map_path, ["cover"], True, layer="Default"),
        map_layer("CrateMap", map_path, ["crate"], True),
        map_layer("PieceMap", map_path, ["laser", "hero", "money", "guard", "special"], False, money="money"),
    ])
    children = floor_group(d, field, palette) + [mass_group(field), layout, navigation, agents,
                                                 exit_gate(d.exit_x, EXIT_Z), money_group(d, field), hazards_group(d)]
    if kind == "boss":
        children.append(make_boss.markings())
    props = props_group(d)
    if props:
        children.append(props)
    return {"root": node(name, [], children, tag="level")}


def usermap_template():
    """The level a player's own map is played in: generators with the whole
    legend (the loader points them at the file), a wide floor, twelve guards
    each patrolling a small square around its container (the loader keeps one
    per yellow pixel), four followers (one kept per follower pixel) and a
    money parent with room for 64 pickups."""
    size = 120.0
    floor = box("Floor", (size / 2 - 4, -0.5, size / 2 - 4), (size, 1, size), looks.USER_FLOOR, "walk", walkable=True)
    floor["id"] = "floor"
    guards = [guard_node(i, designs.G(0, 0, "normal" if i % 3 else "runner", "loop1.5")) for i in range(12)]
    # up to four followers, moved to the map's follower pixels by the loader
    followers = [{"name": f"Follower{i}", "template": "characters/follower", "position": [0, 0, 0],
                  "rotation": [0, 180, 0]} for i in range(4)]
    agents = node("AllAgents", [], [node("Guards", [], guards), node("Followers", [], followers)], id="agents")
    navigation = node("Navigation", [comp("NavigationBaker", surfaces=[ref("floor")], AllAgents=ref("agents"))])
    slots = [node("Spare", active=False)]
    for k in range(64):
        c = coin("Coin", 0, 0)
        c["position"] = [0, 0.6, 0]
        slots.append(node(f"Pickup{k + 1}", [], [c], active=False))
    layout = node("Layout", [], [
        map_layer("WallMap", "", ["wall"], True, material="Materials/wall", wall=True),
        map_layer("CoverMap", "", ["cover"], True, layer="Default"),
        map_layer("CrateMap", "", ["crate"], True),
        map_layer("PieceMap", "", ["laser", "zone", "door", "button", "barrel", "spinner", "exit", "hero",
                                   "money", "guard", "special"], False, money="money"),
    ])
    return {"root": node("usermap", [], [floor, layout, navigation, agents, node("Money", [], slots, id="money")],
                         tag="level")}


def exit_piece():
    gate = exit_gate()
    # the gate's parts sit around the level's exit place; here around the pixel
    ex, ez = gate["children"][0]["position"][0], gate["children"][0]["position"][2]
    for child in gate["children"]:
        _shift(child, -ex, -ez)
    gate["name"] = "Exit"
    return {"root": gate}


def _shift(n, dx, dz):
    """Moves a node, or the children of a node that has no place of its own."""
    if "position" in n:
        n["position"] = [round(n["position"][0] + dx, 3), n["position"][1], round(n["position"][2] + dz, 3)]
        return
    for c in n.get("children", []):
        _shift(c, dx, dz)


def write_json(path, doc):
    full = os.path.join(ASSETS, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


def main():
    for path, make in pieces.TEMPLATES.items():
        write_json(path, make())
    write_json("pieces/exit.json", exit_piece())
    os.makedirs(os.path.join(ASSETS, "maps"), exist_ok=True)
    catalogue, layouts = {}, {}
    for a in addresses():
        d = designs.LEVELS[a]
        field = field_of(d)
        settle_coins(d, field)
        grid = rasterise(d, field)
        check(a, d, field, grid)
        if a not in ("boss", "bonus"):
            key = frozenset((p, k) for p, k in grid.items() if k in SOLID) | frozenset(field.mass)
            if key in layouts:
                raise SystemExit(f"levels {layouts[key]} and {a} share a layout")
            layouts[key] = a
        write_map(os.path.join(ASSETS, "maps", f"{a}.png"), grid, field.cols)
        write_json(f"levels/{a}.json", level_template(a, d, field))
        catalogue[a] = f"levels/{a}.json"
    write_json("levels/usermap.json", usermap_template())
    write_json("addresses.json", catalogue)
    print(len(catalogue), "levels laid out from colour maps")


if __name__ == "__main__":
    main()
