#!/usr/bin/env python3
"""Writes the hero, its eleven models, the ten gun models and the hero's
animation controller and clips into assets/.

Run from anywhere: python3 tools/characters/make_characters.py
The generated JSON is committed; the build never runs this.

Every model stands on the same skeleton with the same bone names as the demo
character, so the shared clips play on all of them. The child order inside
the skeleton is load-bearing: the hero code reaches the hand-held objects and
the money-stack anchors by child index from the catalogue object, e.g.
catalogue -> holder(0) -> model(0) -> hips(0) -> spine(3) -> chest(0)
-> upperChest(0) -> shoulder_R(2) -> arm_R(0) -> forearm_R(0) -> hand_R(0) -> holder(2).
"""
import json
import math
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")


def write(relative, doc):
    path = os.path.join(ROOT, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(doc, f, ensure_ascii=False, indent=1)
        f.write("\n")


def node(name, children=None, components=None, position=None, rotation=None, scale=None, **kw):
    n = {"name": name}
    for key, value in (("position", position), ("rotation", rotation), ("scale", scale)):
        if value is not None:
            n[key] = [round(float(v), 4) for v in value]
    n.update({k: v for k, v in kw.items() if v is not None})
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    return n


def comp(type_, **fields):
    c = {"type": type_}
    if fields:
        c["fields"] = fields
    return c


def mesh(name, shape, color, position=(0, 0, 0), scale=(1, 1, 1), rotation=None):
    return node(name, position=position, rotation=rotation, scale=scale,
                components=[comp("MeshRenderer", mesh=shape, color=[round(c, 3) for c in color])])


def ref(id_):
    return {"ref": id_}


# ---------------------------------------------------------------- colours

SKIN = (0.93, 0.76, 0.62, 1)
SKIN_DARK = (0.62, 0.42, 0.28, 1)
BLACK = (0.08, 0.08, 0.09, 1)
WHITE = (0.95, 0.95, 0.95, 1)
STEEL = (0.55, 0.57, 0.62, 1)
WOOD = (0.45, 0.27, 0.12, 1)
GOLD = (0.95, 0.75, 0.15, 1)


# ---------------------------------------------------------------- guns
# Barrel along local +z, grip down along local -y; the hand's "gun" object turns
# them so the barrel follows the arm.

def barrel(name, color, length, diameter, z0=0.0, y=0.04, x=0.0):
    return mesh(name, "cylinder", color, (x, y, z0 + length / 2), (diameter, length / 2, diameter), rotation=(90, 0, 0))


def grip(color, tilt=-15, y=-0.04, z=0.0, size=(0.035, 0.09, 0.045)):
    # Negative tilt leans the butt back, away from the muzzle.
    return mesh("grip", "box", color, (0, y, z), size, rotation=(-tilt, 0, 0))


GUNS = [
    ("casual_gun", "CasualGun", lambda: [
        grip(BLACK),
        mesh("slide", "box", (0.15, 0.15, 0.17, 1), (0, 0.04, 0.07), (0.04, 0.045, 0.2)),
        barrel("muzzle", BLACK, 0.03, 0.02, 0.17),
    ]),
    ("laser_gun", "LaserGun", lambda: [
        grip(WHITE),
        mesh("body", "box", WHITE, (0, 0.045, 0.08), (0.05, 0.06, 0.22)),
        mesh("finTop", "box", (0.2, 0.8, 1.0, 1), (0, 0.09, 0.06), (0.01, 0.04, 0.12)),
        barrel("emitter", (0.2, 0.9, 1.0, 1), 0.08, 0.035, 0.19),
        mesh("glow", "sphere", (0.5, 1.0, 1.0, 1), (0, 0.045, 0.28), (0.04, 0.04, 0.04)),
    ]),
    ("shoot_gun", "ShootGun", lambda: [
        grip(WOOD, tilt=-25),
        mesh("stock", "box", WOOD, (0, 0.0, -0.12), (0.045, 0.07, 0.2)),
        mesh("receiver", "box", (0.2, 0.2, 0.22, 1), (0, 0.04, 0.04), (0.05, 0.06, 0.14)),
        barrel("barrelLeft", STEEL, 0.42, 0.028, 0.1, y=0.05, x=-0.015),
        barrel("barrelRight", STEEL, 0.42, 0.028, 0.1, y=0.05, x=0.015),
        mesh("pump", "box", WOOD, (0, 0.02, 0.25), (0.05, 0.035, 0.1)),
    ]),
    ("rifle_gun", "RifleGun", lambda: [
        grip((0.22, 0.25, 0.18, 1)),
        mesh("stock", "box", (0.22, 0.25, 0.18, 1), (0, 0.02, -0.14), (0.04, 0.08, 0.18)),
        mesh("body", "box", (0.3, 0.34, 0.24, 1), (0, 0.045, 0.06), (0.045, 0.06, 0.26)),
        mesh("magazine", "box", BLACK, (0, -0.04, 0.1), (0.03, 0.1, 0.05), rotation=(10, 0, 0)),
        barrel("barrel", BLACK, 0.3, 0.022, 0.19),
        barrel("scope", BLACK, 0.14, 0.035, 0.0, y=0.1),
    ]),
    ("hyper_gun", "HyperGun", lambda: [
        grip((0.45, 0.2, 0.7, 1)),
        mesh("body", "box", (0.5, 0.22, 0.78, 1), (0, 0.05, 0.08), (0.08, 0.09, 0.24)),
        barrel("ringA", (1.0, 0.55, 0.1, 1), 0.02, 0.09, 0.12, y=0.05),
        barrel("ringB", (1.0, 0.55, 0.1, 1), 0.02, 0.09, 0.17, y=0.05),
        barrel("core", (0.8, 0.6, 1.0, 1), 0.14, 0.05, 0.2, y=0.05),
    ]),
    ("blaster_gun", "BlasterGun", lambda: [
        grip((0.25, 0.05, 0.05, 1)),
        mesh("body", "box", (0.8, 0.12, 0.1, 1), (0, 0.05, 0.06), (0.07, 0.08, 0.2)),
        barrel("barrel", (0.3, 0.3, 0.32, 1), 0.16, 0.07, 0.15, y=0.05),
        barrel("emitter", (1.0, 0.9, 0.2, 1), 0.03, 0.08, 0.31, y=0.05),
        mesh("sight", "box", BLACK, (0, 0.1, 0.02), (0.02, 0.03, 0.05)),
    ]),
    ("ray_gun", "RayGun", lambda: [
        grip((0.7, 0.1, 0.1, 1), tilt=-25),
        mesh("bulb", "sphere", STEEL, (0, 0.05, 0.03), (0.1, 0.1, 0.12)),
        barrel("finA", (0.7, 0.1, 0.1, 1), 0.012, 0.08, 0.1),
        barrel("finB", (0.7, 0.1, 0.1, 1), 0.012, 0.065, 0.14),
        barrel("finC", (0.7, 0.1, 0.1, 1), 0.012, 0.05, 0.18),
        barrel("needle", STEEL, 0.12, 0.015, 0.08),
        mesh("tip", "sphere", (0.3, 1.0, 0.3, 1), (0, 0.04, 0.22), (0.03, 0.03, 0.03)),
    ]),
    ("bullet_gun", "BulletGun", lambda: [
        grip(BLACK),
        mesh("body", "box", (0.35, 0.36, 0.38, 1), (0, 0.045, 0.06), (0.05, 0.07, 0.2)),
        mesh("magazine", "box", BLACK, (0, -0.08, 0.08), (0.03, 0.16, 0.04)),
        barrel("barrel", BLACK, 0.1, 0.03, 0.16),
        mesh("belt", "box", GOLD, (0.04, 0.02, 0.05), (0.02, 0.03, 0.12)),
        mesh("stock", "box", (0.35, 0.36, 0.38, 1), (0, 0.04, -0.08), (0.02, 0.05, 0.1)),
    ]),
    ("super_gun", "SuperGun", lambda: [
        grip(GOLD),
        mesh("body", "box", GOLD, (0, 0.05, 0.07), (0.06, 0.08, 0.22)),
        barrel("barrel", (0.15, 0.8, 0.3, 1), 0.2, 0.05, 0.15),
        mesh("star", "box", WHITE, (0, 0.1, 0.06), (0.05, 0.02, 0.05), rotation=(0, 45, 0)),
        mesh("sideL", "box", (0.15, 0.8, 0.3, 1), (-0.04, 0.05, 0.05), (0.02, 0.05, 0.12)),
        mesh("sideR", "box", (0.15, 0.8, 0.3, 1), (0.04, 0.05, 0.05), (0.02, 0.05, 0.12)),
    ]),
    ("pistol_gun", "PistolGun", lambda: [
        grip(WOOD, tilt=-30),
        mesh("frame", "box", STEEL, (0, 0.04, 0.03), (0.035, 0.05, 0.08)),
        mesh("drum", "cylinder", (0.4, 0.42, 0.45, 1), (0, 0.045, 0.06), (0.06, 0.03, 0.06), rotation=(90, 0, 0)),
        barrel("barrel", STEEL, 0.22, 0.022, 0.09, y=0.055),
        mesh("hammer", "box", STEEL, (0, 0.08, -0.01), (0.012, 0.03, 0.015)),
    ]),
]


def gun_template(file_, name, parts):
    write(f"guns/{file_}.json", {"root": node(name, parts())})


# ---------------------------------------------------------------- hand-held objects

BOMB_SHELL = (0.12, 0.12, 0.14, 1)
FUSE = (1.0, 0.55, 0.1, 1)


def bomb_in_hand():
    """The thrown bomb's look (projectiles/herobomb), sized to the hand."""
    return [
        mesh("shell", "sphere", BOMB_SHELL, (0, -0.14, 0.04), (0.36, 0.36, 0.36)),
        mesh("cap", "cylinder", (0.35, 0.35, 0.38, 1), (0, 0.05, 0.04), (0.1, 0.04, 0.1)),
        mesh("fuse", "cylinder", FUSE, (0, 0.11, 0.04), (0.03, 0.05, 0.03)),
        mesh("spark", "sphere", (1.0, 0.9, 0.3, 1), (0, 0.17, 0.04), (0.07, 0.07, 0.07)),
    ]


def hand_holder():
    guns = [node(name, template=f"guns/{file_}", id=f"gun{i}", active=(i == 0)) for i, (file_, name, _) in
            enumerate(GUNS)]
    # Child 0 is both the sword slot and the bomb of the throw (the hero code
    # reads one object for both); only the bomb state ever shows it, so it is
    # the round bomb in the palm.
    bomb = node("bomb", bomb_in_hand(), active=False)
    gun = node("gun", guns, rotation=(90, 0, 0))
    axe = node("axe", [
        # The swing's hit volume strikes one enemy once, then hides until the
        # next swing shows it again.
        node("axeTrigger", components=[comp("BoxCollider", isTrigger=True, size=[0.35, 0.5, 0.5]),
                                       comp("collisionenter", DamageToEnemy=1)],
             position=(0, -0.35, 0.05), active=False),
        mesh("axeHandle", "cylinder", WOOD, (0, -0.2, 0), (0.04, 0.25, 0.04)),
        mesh("axeHead", "box", (0.6, 0.6, 0.65, 1), (0, -0.42, 0.08), (0.03, 0.14, 0.18)),
    ], active=False)
    return node("holder", [bomb, gun, axe], position=(0, -0.09, 0.02),
                components=[comp("guns", gunss=[ref(f"gun{i}") for i in range(len(GUNS))])])


# ---------------------------------------------------------------- models

class Look:
    def __init__(self, shirt, pants, skin=SKIN, hair=(0.25, 0.15, 0.08, 1), shoes=(0.35, 0.2, 0.1, 1),
                 sleeves=None, forearms=None, thighs=None, shins=None, eyes=BLACK):
        self.shirt, self.pants, self.skin, self.hair, self.shoes = shirt, pants, skin, hair, shoes
        self.sleeves = sleeves or shirt
        self.forearms = forearms or skin
        self.thighs = thighs or pants
        self.shins = shins or pants
        self.eyes = eyes
        self.head = []    # extra meshes on the head bone
        self.chest = []   # on upperChest
        self.hips = []    # on hips
        self.hairOn = True


def leg(side, look):
    s = -1 if side == "L" else 1
    foot = node(f"foot_{side}", [mesh(f"footMesh_{side}", "box", look.shoes, (0, -0.04, 0.05), (0.13, 0.08, 0.26))],
                position=(0, -0.44, 0))
    shin = node(f"shin_{side}", [foot, mesh(f"shinMesh_{side}", "capsule", look.shins, (0, -0.22, 0),
                                            (0.12, 0.22, 0.12))], position=(0, -0.44, 0))
    return node(f"thigh_{side}", [shin, mesh(f"thighMesh_{side}", "capsule", look.thighs, (0, -0.22, 0),
                                             (0.15, 0.22, 0.15))], position=(s * 0.11, -0.04, 0))


def arm(side, look):
    s = -1 if side == "L" else 1
    hand_children = [mesh(f"handMesh_{side}", "box", look.skin, (0, -0.05, 0), (0.08, 0.1, 0.05))]
    if side == "R":
        hand_children += [node("grip"), hand_holder()]
    hand = node(f"hand_{side}", hand_children, position=(0, -0.26, 0))
    forearm = node(f"forearm_{side}", [hand, mesh(f"forearmMesh_{side}", "capsule", look.forearms, (0, -0.13, 0),
                                                  (0.09, 0.14, 0.09))], position=(0, -0.28, 0))
    upper = node(f"arm_{side}", [forearm, mesh(f"armMesh_{side}", "capsule", look.sleeves, (0, -0.14, 0),
                                               (0.11, 0.15, 0.11))], position=(s * 0.06, 0, 0))
    return node(f"shoulder_{side}", [upper], position=(s * 0.17, 0.1, 0))


def stack_container():
    # Child 0 is a spare; 1 and 2 are the tops the two columns of bundles start from.
    anchor = lambda name, x: node(name, position=(x, 0, 0), scale=(0.2, 0.06, 0.14))
    return node("StackHolder", [node("base"), anchor("columnLeft", -0.11), anchor("columnRight", 0.11)],
                position=(0, 0.28, -0.2))


def model(index, look):
    head_children = [mesh("headMesh", "box", look.skin, (0, 0.13, 0), (0.24, 0.26, 0.24)),
                     mesh("eyes", "box", look.eyes, (0, 0.15, 0.12), (0.16, 0.04, 0.02))]
    if look.hairOn:
        head_children.append(mesh("hair", "box", look.hair, (0, 0.26, -0.02), (0.26, 0.06, 0.26)))
    head_children += look.head
    neck = node("neck", [node("head", head_children, position=(0, 0.08, 0)),
                         mesh("neckMesh", "cylinder", look.skin, (0, 0.04, 0), (0.09, 0.05, 0.09))],
                position=(0, 0.14, 0))
    upper_chest = node("upperChest", [arm("L", look), neck, arm("R", look),
                                      mesh("upperChestMesh", "box", look.shirt, (0, 0.05, 0), (0.42, 0.2, 0.23))]
                       + look.chest, position=(0, 0.14, 0))
    chest = node("chest", [upper_chest, mesh("chestMesh", "box", look.shirt, (0, 0.05, 0), (0.38, 0.18, 0.21))],
                 position=(0, 0.18, 0))
    spine = node("spine", [chest, mesh("spineMesh", "box", look.shirt, (0, 0.08, 0), (0.34, 0.16, 0.19))],
                 position=(0, 0.1, 0))
    hips = node("hips", [stack_container(), leg("L", look), leg("R", look), spine,
                         mesh("pelvisMesh", "box", look.pants, (0, 0, 0), (0.34, 0.16, 0.2))] + look.hips,
                position=(0, 1.0, 0))
    return {"root": node(f"Karakter{index}", [hips])}


def looks():
    L = []
    # 0 Casual man: blue tee, jeans.
    casual = Look((0.2, 0.45, 0.85, 1), (0.22, 0.28, 0.45, 1))
    L.append(casual)
    # 1 Worker man: grey shirt, hi-vis vest, hard hat, boots.
    worker = Look((0.5, 0.5, 0.52, 1), (0.3, 0.32, 0.36, 1), shoes=(0.15, 0.12, 0.1, 1))
    worker.chest = [mesh("vest", "box", (1.0, 0.5, 0.05, 1), (0, 0.03, 0), (0.44, 0.18, 0.25)),
                    mesh("stripe", "box", (0.9, 0.95, 0.3, 1), (0, 0.0, 0), (0.45, 0.03, 0.26))]
    worker.head = [mesh("hardHat", "sphere", (1.0, 0.82, 0.05, 1), (0, 0.26, 0), (0.3, 0.16, 0.3)),
                   mesh("hatBrim", "cylinder", (1.0, 0.82, 0.05, 1), (0, 0.25, 0.02), (0.34, 0.01, 0.34))]
    worker.hairOn = False
    L.append(worker)
    # 2 Agent man: black suit, white collar, sunglasses.
    agent = Look(BLACK, BLACK, sleeves=BLACK, shoes=BLACK, hair=BLACK, eyes=BLACK)
    agent.head = [mesh("sunglasses", "box", (0.02, 0.02, 0.03, 1), (0, 0.15, 0.125), (0.22, 0.06, 0.02)),
                  mesh("earpiece", "box", WHITE, (0.125, 0.12, 0), (0.02, 0.04, 0.02))]
    agent.chest = [mesh("collar", "box", WHITE, (0, 0.1, 0.105), (0.12, 0.08, 0.03)),
                   mesh("tie", "box", BLACK, (0, 0.02, 0.12), (0.04, 0.16, 0.01))]
    L.append(agent)
    # 3 Suit man: navy suit, red tie, grey slick hair.
    suit = Look((0.14, 0.18, 0.35, 1), (0.14, 0.18, 0.35, 1), hair=(0.55, 0.55, 0.58, 1), shoes=BLACK,
                forearms=(0.14, 0.18, 0.35, 1))
    suit.chest = [mesh("shirtFront", "box", WHITE, (0, 0.06, 0.11), (0.12, 0.16, 0.02)),
                  mesh("tie", "box", (0.85, 0.1, 0.12, 1), (0, 0.03, 0.125), (0.045, 0.18, 0.01))]
    L.append(suit)
    # 4 Wizard man: purple robe, pointed hat, white beard.
    robe = (0.45, 0.2, 0.65, 1)
    wizard = Look(robe, robe, sleeves=robe, forearms=robe, hair=(0.9, 0.9, 0.92, 1), shoes=(0.3, 0.15, 0.4, 1))
    wizard.head = [mesh("hatBrim", "cylinder", robe, (0, 0.27, 0), (0.42, 0.01, 0.42)),
                   mesh("hatLow", "cylinder", robe, (0, 0.33, 0), (0.26, 0.06, 0.26)),
                   mesh("hatMid", "cylinder", robe, (0, 0.44, -0.02), (0.17, 0.06, 0.17), rotation=(-8, 0, 0)),
                   mesh("hatTip", "cylinder", robe, (0, 0.54, -0.05), (0.08, 0.05, 0.08), rotation=(-15, 0, 0)),
                   mesh("star", "box", GOLD, (0, 0.35, 0.13), (0.06, 0.06, 0.01), rotation=(0, 0, 45)),
                   mesh("beard", "box", (0.92, 0.92, 0.94, 1), (0, 0.0, 0.11), (0.2, 0.18, 0.06))]
    wizard.hips = [mesh("robeSkirt", "box", robe, (0, -0.25, 0), (0.38, 0.45, 0.26))]
    L.append(wizard)
    # 5 Walk man: green tracksuit and headphones.
    track = (0.1, 0.6, 0.35, 1)
    walk = Look(track, track, sleeves=track, forearms=track, shoes=WHITE, hair=(0.1, 0.07, 0.05, 1))
    walk.head = [mesh("phoneL", "cylinder", BLACK, (-0.135, 0.13, 0), (0.08, 0.02, 0.08), rotation=(0, 0, 90)),
                 mesh("phoneR", "cylinder", BLACK, (0.135, 0.13, 0), (0.08, 0.02, 0.08), rotation=(0, 0, 90)),
                 mesh("band", "box", BLACK, (0, 0.3, 0), (0.28, 0.02, 0.03))]
    walk.chest = [mesh("zip", "box", WHITE, (0, 0.04, 0.118), (0.015, 0.2, 0.005))]
    L.append(walk)
    # 6 Runnerman: red top, black shorts, bare shins, headband.
    runner = Look((0.9, 0.15, 0.12, 1), BLACK, shins=SKIN, shoes=(0.98, 0.98, 0.98, 1), hair=(0.85, 0.65, 0.2, 1))
    runner.head = [mesh("headband", "box", WHITE, (0, 0.22, 0), (0.255, 0.04, 0.255))]
    runner.chest = [mesh("number", "box", WHITE, (0, 0.03, 0.118), (0.14, 0.1, 0.005))]
    L.append(runner)
    # 7 Cap man: yellow hoodie, red baseball cap, dark skin.
    cap = Look((0.95, 0.8, 0.15, 1), (0.2, 0.2, 0.22, 1), skin=SKIN_DARK, shoes=(0.85, 0.1, 0.1, 1))
    cap.hairOn = False
    cap.head = [mesh("cap", "box", (0.85, 0.1, 0.1, 1), (0, 0.27, -0.01), (0.27, 0.07, 0.27)),
                mesh("capBrim", "box", (0.85, 0.1, 0.1, 1), (0, 0.245, 0.17), (0.24, 0.02, 0.14))]
    cap.chest = [mesh("hood", "box", (0.85, 0.7, 0.1, 1), (0, 0.12, -0.13), (0.26, 0.12, 0.06))]
    L.append(cap)
    # 8 Hyper man: blue suit, red cape and boots, yellow belt, eye mask.
    hyper = Look((0.15, 0.3, 0.9, 1), (0.15, 0.3, 0.9, 1), sleeves=(0.15, 0.3, 0.9, 1), forearms=(0.15, 0.3, 0.9, 1),
                 shoes=(0.85, 0.1, 0.1, 1), hair=BLACK)
    hyper.head = [mesh("mask", "box", (0.85, 0.1, 0.1, 1), (0, 0.15, 0.12), (0.25, 0.07, 0.02))]
    hyper.chest = [mesh("cape", "box", (0.85, 0.1, 0.1, 1), (0, -0.2, -0.14), (0.4, 0.6, 0.02), rotation=(-8, 0, 0)),
                   mesh("emblem", "box", GOLD, (0, 0.05, 0.118), (0.1, 0.1, 0.005), rotation=(0, 0, 45))]
    hyper.hips = [mesh("belt", "box", GOLD, (0, 0.06, 0), (0.36, 0.05, 0.22))]
    L.append(hyper)
    # 9 Luckyman: green coat, top hat with gold buckle, orange beard.
    green = (0.1, 0.5, 0.15, 1)
    lucky = Look(green, (0.1, 0.35, 0.12, 1), sleeves=green, hair=(0.9, 0.45, 0.1, 1), shoes=BLACK)
    lucky.head = [mesh("hatBrim", "cylinder", green, (0, 0.27, 0), (0.36, 0.01, 0.36)),
                  mesh("hatTop", "cylinder", green, (0, 0.38, 0), (0.24, 0.11, 0.24)),
                  mesh("hatBand", "cylinder", BLACK, (0, 0.3, 0), (0.245, 0.025, 0.245)),
                  mesh("buckle", "box", GOLD, (0, 0.3, 0.122), (0.06, 0.04, 0.01)),
                  mesh("beard", "box", (0.9, 0.45, 0.1, 1), (0, 0.01, 0.1), (0.22, 0.12, 0.06))]
    lucky.chest = [mesh("clover", "box", (0.3, 0.9, 0.3, 1), (0.1, 0.07, 0.118), (0.05, 0.05, 0.005),
                        rotation=(0, 0, 45))]
    L.append(lucky)
    # 10 Mask man: black ninja suit, full mask with an eye slit, red sash.
    ninja = (0.12, 0.12, 0.14, 1)
    mask = Look(ninja, ninja, sleeves=ninja, forearms=ninja, shoes=ninja, hair=ninja, eyes=SKIN)
    mask.head = [mesh("mask", "box", ninja, (0, 0.13, 0.002), (0.25, 0.27, 0.245)),
                 mesh("eyeSlit", "box", SKIN, (0, 0.16, 0.124), (0.18, 0.045, 0.005)),
                 mesh("knotTail", "box", (0.8, 0.05, 0.05, 1), (0.05, 0.2, -0.15), (0.04, 0.12, 0.02),
                      rotation=(30, 0, 20))]
    mask.hips = [mesh("sash", "box", (0.8, 0.05, 0.05, 1), (0, 0.07, 0), (0.36, 0.06, 0.22))]
    L.append(mask)
    return L


# ---------------------------------------------------------------- hero

def money_volumes():
    # On "picked", like the bundles already on the back, so a stacked bundle
    # never touches them (and neither do the hero's own bullets).
    coins = node("CoinMagnet", layer="picked", components=[
        comp("BoxCollider", isTrigger=True, size=[3, 2.4, 3], center=[0, 1, 0]), comp("StackManager")])
    bundles = node("BundleGrab", layer="picked", components=[
        comp("BoxCollider", isTrigger=True, size=[1.2, 1.6, 1.4], center=[0, 0.8, 0]), comp("StackTrigger")])
    return [coins, bundles]


# Drawn every frame from the throw's start point; with the last point back at
# the start (the throw's own rule) more samples trace the arc closer to the
# target before the line returns.
ARC_SEGMENTS = 12


def bomb_arc():
    """The throw: curve sits two levels below the hero, on the height the
    landing point takes on the target (chest height of a guard)."""
    start = node("StartPoint", position=(0.35, 0.55, 0.85))
    land = node("ShootPoint", position=(0, 0, 6))
    arc = node("Curve", [start, land], id="curve", components=[
        comp("LineRenderer", width=0.12, color=[1.0, 0.45, 0.12, 0.9]),
        comp("curve", startpoint=ref("bombStart"), shootpoint=ref("bombLand"), lineVisual=ref("curve"),
             lineSegment=ARC_SEGMENTS, flightTime=1),
    ], position=(0, 1.2, 0))
    start["id"], land["id"] = "bombStart", "bombLand"
    return node("BombArc", [arc])


def hero(count):
    holder = node("ModelHolder", [node("Karakter0", template="characters/Karakter0")], id="holder")
    characters = node("Characters", [node(f"Karakter{i}", template=f"characters/Karakter{i}") for i in range(1, count)],
                      id="characters", active=False)
    # The models show through the walls that hide them (HeroSilhouette).
    catalogue = node("Catalogue", [holder, characters], components=[
        comp("CharacterManager", Characters=ref("characters"), Empty=ref("characters"), CharacterTarget=ref("holder")),
        comp("HeroSilhouette")])
    # The view's reach as a faint ring on the floor; a filled disc would
    # cover half of the screen around the hero.
    view = node("ViewIndicator", [
        node("ViewDisc", position=(0, 0.03, 0), active=False, components=[
            comp("MeshRenderer", mesh="characters/view_ring", material="Materials/viewring", color=[1, 1, 1, 1],
                 castShadows=False, receiveShadows=False)])], id="view")
    root = node("Player", [
        node("Muzzle", position=(0, 1.2, 0.9)),
        catalogue,
        bomb_arc(),
        view,
        # The view looks out from chest height, so its rays clear the floor.
        node("View", position=(0, 1, 0), components=[
            comp("FieldOfView", viewRadius=7.3, viewAngle=71, targetMask=["enemy"], obstacleMask=["Wall"],
                 viewMeshFilter=ref("view"))]),
    ] + money_volumes(), tag="Player", components=[
        comp("CharacterController", radius=0.5, height=2.0, center=[0, 1, 0]),
        comp("BoxCollider", isTrigger=True, size=[1.1, 1.56, 1.7], center=[0, 0, 0.5]),
        comp("Animator", controller="anim/hero_controller"),
        comp("movement"),
    ])
    return {"root": root}


# ---------------------------------------------------------------- animation

def wave(times, fn):
    return [[round(t, 4)] + [round(v, 3) for v in fn(t)] for t in times]


def steps(duration, n):
    return [duration * i / n for i in range(n + 1)]


# A shot loop slightly longer than the hero's one-second cooldown, so every
# pass's shot finds the cooldown over (an exact second would race the reset).
SHOT_LOOP = 1.05
SHOT_TIME = 0.25


def aim_arm(recoil_at):
    return {
        "arm_R": {"rotation": [[0, -88, 0, 6], [recoil_at, -88, 0, 6], [recoil_at + 0.04, -102, 0, 6],
                               [recoil_at + 0.25, -88, 0, 6], [SHOT_LOOP, -88, 0, 6]]},
        "forearm_R": {"rotation": [[0, 0, 0, 0]]},
    }


def clips():
    shoot = {
        "duration": SHOT_LOOP, "loop": True,
        "bones": {
            "spine": {"rotation": [[0, 2, -10, 0]]},
            "chest": {"rotation": [[0, 0, 0, 0], [SHOT_TIME, 0, 0, 0], [SHOT_TIME + 0.06, -4, 0, 0],
                                   [SHOT_TIME + 0.25, 0, 0, 0], [SHOT_LOOP, 0, 0, 0]]},
            "arm_L": {"rotation": [[0, -75, 0, 25]]},
            "forearm_L": {"rotation": [[0, -30, 0, 0]]},
            "head": {"rotation": [[0, 0, 10, 0]]},
            "hips": {"position": [[0, 0, 1.0, 0]], "rotation": [[0, 0, 0, 0]]},
            "thigh_L": {"rotation": [[0, -8, 0, 0]]}, "thigh_R": {"rotation": [[0, 6, 0, 0]]},
            "shin_L": {"rotation": [[0, 8, 0, 0]]}, "shin_R": {"rotation": [[0, 0, 0, 0]]},
            **aim_arm(SHOT_TIME),
        },
        "events": [{"time": SHOT_TIME, "function": "AttackPlayer"}],
    }
    # Running legs, two strides per shot loop, under the aiming arm.
    ts = steps(SHOT_LOOP, 24)
    w = 2 * 2 * math.pi / SHOT_LOOP
    shin = lambda t, phase: [5 + 75 * max(0.0, math.sin(w * t + phase)), 0, 0]
    runshoot_bones = {
        "hips": {"position": wave(ts, lambda t: [0, 0.97 - 0.03 * math.cos(2 * w * t), 0]),
                 "rotation": [[0, 0, 0, 0]]},
        "thigh_L": {"rotation": wave(ts, lambda t: [-45 * math.sin(w * t), 0, 0])},
        "thigh_R": {"rotation": wave(ts, lambda t: [45 * math.sin(w * t), 0, 0])},
        "shin_L": {"rotation": wave(ts, lambda t: shin(t, -0.6))},
        "shin_R": {"rotation": wave(ts, lambda t: shin(t, math.pi - 0.6))},
        "foot_L": {"rotation": wave(ts, lambda t: [-10 * math.sin(w * t), 0, 0])},
        "foot_R": {"rotation": wave(ts, lambda t: [10 * math.sin(w * t), 0, 0])},
        "spine": {"rotation": wave(ts, lambda t: [10, -8 + 3 * math.sin(w * t), 0])},
        "arm_L": {"rotation": wave(ts, lambda t: [-70 + 8 * math.sin(w * t), 0, 25])},
        "forearm_L": {"rotation": [[0, -35, 0, 0]]},
        "head": {"rotation": [[0, 0, 8, 0]]},
        **aim_arm(SHOT_TIME),
    }
    runshoot = {"duration": SHOT_LOOP, "loop": True, "bones": runshoot_bones,
                "events": [{"time": SHOT_TIME, "function": "AttackPlayer"}]}

    # Cover: crouched low behind the obstacle, gun held close to the chest.
    ts = steps(1.6, 8)
    stand = {
        "duration": 1.6, "loop": True,
        "bones": {
            "hips": {"position": wave(ts, lambda t: [0, 0.56 + 0.008 * math.sin(2 * math.pi * t / 1.6), -0.08]),
                     "rotation": [[0, 0, 0, 0]]},
            "thigh_L": {"rotation": [[0, -95, 0, -6]]},
            "shin_L": {"rotation": [[0, 100, 0, 0]]},
            "foot_L": {"rotation": [[0, -5, 0, 0]]},
            "thigh_R": {"rotation": [[0, -20, 0, 8]]},
            "shin_R": {"rotation": [[0, 110, 0, 0]]},
            "foot_R": {"rotation": [[0, 20, 0, 0]]},
            "spine": {"rotation": wave(ts, lambda t: [28 + 1.5 * math.sin(2 * math.pi * t / 1.6), 0, 0])},
            "chest": {"rotation": [[0, 8, 0, 0]]},
            "head": {"rotation": [[0, -20, 0, 0]]},
            "arm_R": {"rotation": [[0, -35, 0, 10]]},
            "forearm_R": {"rotation": [[0, -80, 0, 0]]},
            "arm_L": {"rotation": [[0, -40, 0, -20]]},
            "forearm_L": {"rotation": [[0, -85, 0, 0]]},
        },
    }

    # The finish dance: one pass ends in the event that completes the level;
    # the celebration keeps dancing without it.
    ts = steps(2.0, 16)
    p = lambda t: 2 * math.pi * t / 2.0
    dance_bones = {
        "hips": {"position": wave(ts, lambda t: [0.08 * math.sin(p(t)), 1.0 - 0.05 * abs(math.sin(2 * p(t))), 0]),
                 "rotation": wave(ts, lambda t: [0, 20 * math.sin(p(t)), 0])},
        "spine": {"rotation": wave(ts, lambda t: [0, 0, -8 * math.sin(p(t))])},
        "head": {"rotation": wave(ts, lambda t: [0, 0, 10 * math.sin(2 * p(t))])},
        "arm_L": {"rotation": wave(ts, lambda t: [0, 0, -140 - 25 * math.sin(2 * p(t))])},
        "arm_R": {"rotation": wave(ts, lambda t: [0, 0, 140 - 25 * math.sin(2 * p(t))])},
        "forearm_L": {"rotation": wave(ts, lambda t: [0, 0, -20 * math.sin(2 * p(t))])},
        "forearm_R": {"rotation": wave(ts, lambda t: [0, 0, -20 * math.sin(2 * p(t))])},
        "thigh_L": {"rotation": wave(ts, lambda t: [-25 * max(0.0, math.sin(2 * p(t))), 0, 0])},
        "thigh_R": {"rotation": wave(ts, lambda t: [-25 * max(0.0, -math.sin(2 * p(t))), 0, 0])},
        "shin_L": {"rotation": wave(ts, lambda t: [40 * max(0.0, math.sin(2 * p(t))), 0, 0])},
        "shin_R": {"rotation": wave(ts, lambda t: [40 * max(0.0, -math.sin(2 * p(t))), 0, 0])},
    }
    finish = {"duration": 2.0, "loop": False, "bones": dance_bones, "events": [{"time": 2.0, "function": "dans"}]}
    dance = {"duration": 2.0, "loop": True, "bones": dance_bones}
    return {"hero_shoot": shoot, "hero_runshoot": runshoot, "hero_stand": stand, "hero_finish": finish,
            "hero_dance": dance}


# Highest priority first. Each pose is entered from any state while its
# parameter is set and no parameter above it is; "stand" is the cover pose
# (the hero takes no damage while that state plays), "finish" is entered only
# from the ordinary poses and hands over to the looping celebration.
POSES = [
    ("die", "isDie", "anim/fall", False, 0.1),
    ("hurt", "hurt", "anim/hit", False, 0.08),
    ("stand", "stand", "anim/hero_stand", True, 0.15),
    ("attack", "attack", "anim/swing", True, 0.1),
    ("runshoot", "isrunshoot", "anim/hero_runshoot", True, 0.12),
    ("shoot", "isShoot", "anim/hero_shoot", True, 0.12),
    ("walk", "isWalking", "anim/run", True, 0.15),
    ("idle", "isIdle", "anim/idle", True, 0.2),
]
CLEARED_ONLY = ["wall", "slowwalking", "waitidle", "pickup"]


def controller(poses=POSES, params=("isIdle", "isWalking", "isShoot", "isrunshoot", "attack", "hurt", "isDie",
                                     "stand", "isFinish")):
    """The pose controller; the followers' (tools/scenes/make_followers.py)
    is the same with their own poses."""
    params = list(params)
    states = [{"name": name, "clip": clip, "loop": loop} for name, _, clip, loop, _ in poses]
    states += [{"name": "finish", "clip": "anim/hero_finish", "loop": False},
               {"name": "celebrate", "clip": "anim/hero_dance", "loop": True}]
    transitions = []
    above = []
    for name, param, _, _, blend in poses:
        conds = [{"parameter": param, "value": True}] + [{"parameter": p, "value": False} for p in above]
        if name != "die":
            conds.append({"parameter": "isFinish", "value": False})
        transitions.append({"from": "any", "to": name, "conditions": conds, "duration": blend})
        above.append(param)
    for name, *_ in poses[1:]:
        transitions.append({"from": name, "to": "finish", "duration": 0.2,
                            "conditions": [{"parameter": "isFinish", "value": True},
                                           {"parameter": "isDie", "value": False}]})
    transitions.append({"from": "finish", "to": "celebrate", "exitTime": 1.0, "duration": 0.05,
                        "conditions": [{"parameter": "isFinish", "value": True}]})
    return {"parameters": [{"name": "isIdle", "default": True}] + params[1:] + CLEARED_ONLY,
            "defaultState": "idle", "states": states, "transitions": transitions}


def view_ring(radius=7.3, width=0.14, segments=120):
    """A flat ring at the hero's view radius, facing up from both sides."""
    vertices, indices = [], []
    for i in range(segments):
        a = 2 * math.pi * i / segments
        for r in (radius - width, radius):
            vertices.append([round(r * math.cos(a), 4), 0, round(r * math.sin(a), 4)])
    for i in range(segments):
        a, b = 2 * i, 2 * ((i + 1) % segments)
        for tri in ((a, a + 1, b + 1), (a, b + 1, b)):
            indices += list(tri) + [tri[0], tri[2], tri[1]]
    return {"vertices": vertices, "indices": indices}


def main():
    write("characters/view_ring.json", view_ring())
    write("Materials/viewring.json", {"shader": "unlit", "color": [1.0, 1.0, 1.0, 0.55]})
    for file_, name, parts in GUNS:
        gun_template(file_, name, parts)
    all_looks = looks()
    for i, look in enumerate(all_looks):
        write(f"characters/Karakter{i}.json", model(i, look))
    write("characters/hero.json", hero(len(all_looks)))
    for name, clip in clips().items():
        write(f"anim/{name}.json", clip)
    write("anim/hero_controller.json", controller())


if __name__ == "__main__":
    main()
