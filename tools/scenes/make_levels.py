#!/usr/bin/env python3
"""Writes the level templates of every level address into assets/levels/ and
the address catalogue assets/addresses.json.

Each level: a floor, boundary walls, a few crates laid out from the address
(a fixed seed per address, so the output never changes), the level's
navigation owner with its guard group, and, in the boss level, the special
enemy group. Guards are copies of the guard templates (tools/scenes/make_guards.py);
special enemies are still placeholder figures.
"""
import json
import os
import random

from ui import comp, node, ref

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
WIDTH, LENGTH = 20.0, 46.0
BACK = -8.0  # the floor reaches behind the start so the follow camera never looks past it
FRONT = LENGTH + 12.0  # room past the exit for the finish run and the finish camera
HERO_START = (10.0, 3.0)
WALL_COLOR = [0.93, 0.93, 0.95, 1]
FLOOR_COLOR = [0.62, 0.80, 0.56, 1]


def addresses():
    out = []
    for r in range(73):
        if r == 0:
            a = "0"
        elif r % 5 == 0:
            a = "boss"
        elif r % 6 == 0:
            a = "bonus"
        else:
            a = str(r)
        if a not in out:
            out.append(a)
    return out


def box(name, center, size, color, tag=None, walkable=False, layer=None):
    renderer = comp("MeshRenderer", mesh="box", color=color)
    if tag == "Wall" and layer is None:
        layer = "Wall"  # what the views' obstacle masks look for
    if name.startswith("Wall"):
        # Boundary walls share the wall material, which takes the level's colour.
        renderer = comp("MeshRenderer", mesh="box", material="Materials/wall", color=[1, 1, 1, 1])
    return node(name, [renderer,
                       comp("BoxCollider"),
                       comp("NavMeshSource", walkable=walkable)],
                position=list(center), scale=list(size), tag=tag, layer=layer)


def guard(index, x, z, special=False):
    if not special:
        # Guards alternate between the two variants; each container holds the
        # guard first and its patrol points after it.
        variant = "characters/guard" if index % 2 == 0 else "characters/guard_runner"
        left, right = max(1.5, x - 3) - x, min(WIDTH - 1.5, x + 3) - x
        ids = [f"guard{index}waypoint{k}" for k in range(2)]
        points = node("Waypoints", [], [node("Waypoint0", id=ids[0], position=[round(left, 2), 0, 0]),
                                        node("Waypoint1", id=ids[1], position=[round(right, 2), 0, 0])])
        figure = {"name": "Enemynormal" if index % 2 == 0 else "Enemyrunner", "template": variant,
                  "rotation": [0, 180, 0],
                  "set": [{"child": "", "component": "enemy", "field": "waypoints",
                           "value": [ref(i) for i in ids]}]}
        return node(f"Guard{index}", [], [figure, points], position=[x, 0, z])
    figure = node("Special", [
        comp("CapsuleCollider", radius=0.5, height=2.0, center=[0, 1, 0]),
    ], [
        node("Body", [comp("MeshRenderer", mesh="capsule", color=[0.55, 0.20, 0.75, 1])], position=[0, 1, 0],
             scale=[0.8, 1, 0.8]),
        node("Head", [comp("MeshRenderer", mesh="sphere", color=[0.96, 0.80, 0.64, 1])], position=[0, 2.15, 0],
             scale=[0.55, 0.55, 0.55]),
    ], tag="specialenemy", layer="enemy", rotation=[0, 180, 0])
    return node(f"Guard{index}", [], [figure], position=[x, 0, z])


def layout(address, kind):
    rng = random.Random("sightline-level-" + address)
    walls = [
        box("WallLeft", (-0.5, 1.25, (FRONT + BACK) / 2), (1, 2.5, FRONT - BACK + 2), WALL_COLOR, "Wall"),
        box("WallRight", (WIDTH + 0.5, 1.25, (FRONT + BACK) / 2), (1, 2.5, FRONT - BACK + 2), WALL_COLOR, "Wall"),
        box("WallBack", (WIDTH / 2, 1.25, BACK - 0.5), (WIDTH + 2, 2.5, 1), WALL_COLOR, "Wall"),
        box("WallFront", (WIDTH / 2, 1.25, FRONT + 0.5), (WIDTH + 2, 2.5, 1), WALL_COLOR, "Wall"),
    ]
    crates = []
    for i in range(rng.randint(4, 8)):
        for _ in range(20):
            w, d = rng.choice([(2, 2), (3, 1), (1, 3), (4, 1), (2, 3)])
            x = rng.uniform(2 + w / 2, WIDTH - 2 - w / 2)
            z = rng.uniform(9, LENGTH - 11)
            if all(abs(x - cx) > (w + cw) / 2 + 2 or abs(z - cz) > (d + cd) / 2 + 2 for cx, cz, cw, cd in crates):
                crates.append((x, z, w, d))
                break
    pieces = [box(f"Crate{i}", (round(x, 2), 1.0, round(z, 2)), (w, 2, d), [0.78, 0.58, 0.38, 1], "Wall")
              for i, (x, z, w, d) in enumerate(crates)]

    def free_spot():
        for _ in range(100):
            x, z = rng.uniform(2, WIDTH - 2), rng.uniform(14, LENGTH - 9)
            if all(abs(x - cx) > cw / 2 + 1.2 or abs(z - cz) > cd / 2 + 1.2 for cx, cz, cw, cd in crates):
                return round(x, 2), round(z, 2)
        return WIDTH / 2, LENGTH - 9

    guard_count = 3 if kind == "boss" else rng.randint(2, 5)
    guards = [guard(i, *free_spot()) for i in range(guard_count)]
    groups = [node("Guards", [], guards)]
    if kind == "boss":
        groups.append(node("SpecialEnemies", [], [guard(i, *free_spot(), special=True) for i in range(3)]))
    return walls + pieces, groups


def exit_gate():
    """The exit: its trigger volume wins the level; child 3 of the group holds
    the finish route the hero runs (element 2 is the goal)."""
    z = LENGTH - 6.5
    x = WIDTH / 2
    trigger = node("ExitTrigger", [comp("BoxCollider", isTrigger=True, size=[4, 2, 1.5]),
                                   comp("nextlevel", partiopen=ref("celebration"))], position=[x, 1, z])
    door = node("ExitDoor", [], [
        node("PostLeft", [comp("MeshRenderer", mesh="box", color=[0.25, 0.27, 0.32, 1])], position=[x - 2.3, 1.5, z],
             scale=[0.5, 3, 0.5]),
        node("PostRight", [comp("MeshRenderer", mesh="box", color=[0.25, 0.27, 0.32, 1])], position=[x + 2.3, 1.5, z],
             scale=[0.5, 3, 0.5]),
        node("Lintel", [comp("MeshRenderer", mesh="box", color=[1.0, 0.62, 0.10, 1])], position=[x, 3.2, z],
             scale=[5.1, 0.4, 0.5]),
        node("Pad", [comp("MeshRenderer", mesh="box", color=[0.35, 0.85, 0.45, 1], castShadows=False)],
             position=[x, 0.02, z], scale=[4, 0.04, 2.5]),
    ])
    celebration = node("Celebration", template="effects/celebration", id="celebration", position=[x, 1, z])
    route = node("FinishRoute", [], [node(f"Point{i}", position=[x, 0, z + 1.5 + 2 * i]) for i in range(3)])
    return node("Exit", [], [trigger, door, celebration, route])


def hazards(rng, guards):
    """A laser beam across one side of the level and a stand-off zone in front
    of the first guard (toward the start, where the hero comes from)."""
    left = rng.random() < 0.5
    x0, x1 = (0.5, 7.5) if left else (WIDTH - 7.5, WIDTH - 0.5)
    laser = node("Laser", [comp("BoxCollider", isTrigger=True, size=[1, 1, 1]), comp("lasertrigger")], [
        node("Beam", [comp("MeshRenderer", mesh="box", color=[1.0, 0.15, 0.15, 0.75], castShadows=False)]),
    ], position=[round((x0 + x1) / 2, 2), 0.9, 7.5], scale=[x1 - x0, 0.12, 0.12])
    pieces = [laser]
    if guards:
        gx, gz = guards[0]["position"][0], guards[0]["position"][2]
        pieces.append(node("StandOffZone", [comp("BoxCollider", isTrigger=True, size=[4, 2, 2], center=[0, 1, 0]),
                                            comp("area")], position=[gx, 0, round(gz - 6, 2)]))
    return node("Hazards", [], pieces)


COIN_COLOR = [0.98, 0.78, 0.15, 1]
BUNDLE_COLOR = [0.20, 0.62, 0.28, 1]
BAND_COLOR = [0.86, 0.90, 0.74, 1]
BUNDLE_SCALE = [0.2, 0.08, 0.14]  # the size of the column anchors on the hero's back


def coin(name, x, z):
    # An upright gold disc facing the camera; the trigger is a little larger
    # than the disc so a coin is easy to brush.
    disc = node("Disc", [comp("MeshRenderer", mesh="cylinder", color=COIN_COLOR)], rotation=[90, 0, 0],
                scale=[0.6, 0.03, 0.6])
    return node(name, [comp("BoxCollider", isTrigger=True, size=[0.5, 0.7, 0.5])], [disc],
                position=[round(x, 2), 0.6, round(z, 2)], tag="gold")


def bundle_pile(name, x, z, count):
    # Bricks of notes with a paper band, stacked where they lie.
    band = node("Band", [comp("MeshRenderer", mesh="box", color=BAND_COLOR)], scale=[0.25, 1.04, 1.04])
    bricks = [node(f"Bundle{k}", [comp("MeshRenderer", mesh="box", color=BUNDLE_COLOR),
                                  comp("BoxCollider", isTrigger=True)], [band],
                   position=[0, round(BUNDLE_SCALE[1] * (k + 0.5), 3), 0], scale=BUNDLE_SCALE, tag="Pick")
              for k in range(count)]
    return node(name, [], bricks, position=[round(x, 2), 0, round(z, 2)])


def money(address, solids):
    """Coins (tag "gold") and money bundles (tag "Pick").

    Every level opens the same way: to the hero's left a pair of coins close
    enough to be worth one coin sound, and a lone coin further on; to its right
    a pile of twelve bundles, enough to start the second column on the hero's
    back. Further up the level a trail of coins spaced so that each one sounds
    and pays, and a few small piles, all clear of the crates.
    """
    rng = random.Random("sightline-money-" + address)
    crates = [(c["position"][0], c["position"][2], c["scale"][0], c["scale"][2])
              for c in solids if c["name"].startswith("Crate")]

    def clear(x, z, margin):
        return all(abs(x - cx) > cw / 2 + margin or abs(z - cz) > cd / 2 + margin for cx, cz, cw, cd in crates)

    x0, z0 = HERO_START
    items = [coin("CoinPairA", x0 - 2.8, z0), coin("CoinPairB", x0 - 3.4, z0), coin("CoinLone", x0 - 7.8, z0),
             bundle_pile("StartPile", x0 + 4.5, z0, 12)]
    lane = rng.choice([4.0, 7.0, 13.0, 16.0])
    z = 10.0
    while z < LENGTH - 10:
        x = lane + rng.uniform(-0.8, 0.8)
        if clear(x, z, 0.8):
            items.append(coin(f"Coin{len(items)}", x, z))
        z += 4.5
    for i in range(rng.randint(2, 3)):
        for _ in range(50):
            x, z = rng.uniform(2, WIDTH - 2), rng.uniform(12, LENGTH - 10)
            if clear(x, z, 1.0):
                items.append(bundle_pile(f"Pile{i}", x, z, rng.randint(3, 5)))
                break
    return node("Money", [], items)


def level(address):
    kind = "boss" if address == "boss" else "bonus" if address == "bonus" else "ordinary"
    name = {"boss": "bosslevel", "bonus": "bonus"}.get(kind, "level" + address)
    solids, groups = layout(address, kind)
    floor = box("Floor", (WIDTH / 2, -0.5, (FRONT + BACK) / 2), (WIDTH, 1, FRONT - BACK), FLOOR_COLOR, "walk",
                walkable=True)
    agents = node("AllAgents", [], groups, id="agents")
    navigation = node("Navigation", [comp("NavigationBaker", surfaces=[ref("floor")], AllAgents=ref("agents"))])
    floor["id"] = "floor"
    hazard_rng = random.Random("sightline-hazards-" + address)
    return {"root": node(name, [], [floor, node("Walls", [], solids), navigation, agents, exit_gate(),
                                    money(address, solids), hazards(hazard_rng, groups[0].get("children", []))],
                         tag="level")}


if __name__ == "__main__":
    catalogue = {}
    for a in addresses():
        path = f"levels/{a}.json"
        with open(os.path.join(ROOT, path), "w", encoding="utf-8") as f:
            json.dump(level(a), f, indent=1)
            f.write("\n")
        catalogue[a] = path
    with open(os.path.join(ROOT, "addresses.json"), "w", encoding="utf-8") as f:
        json.dump(catalogue, f, indent=1)
        f.write("\n")
    print(len(catalogue), "level addresses")
