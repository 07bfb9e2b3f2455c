#!/usr/bin/env python3
"""Writes the templates of a level's interactive pieces into assets/props/,
the door controller and its clips into assets/anim/door_*.json and the
laser materials. The levels' descriptions (tools/levels/) say where they stand.

  props/door        a wooden double door in a frame with short wing walls;
                    opens for the hero (Door)
  props/exit_door   the exit's gate (Finishdoor); child 0 of child 0 is the
                    marker the hub's 3D enemy-count label is carried to
  props/floor_button  a floor button (electricbutton) before a small vault
                    closed by a laser barrier (odd levels) or a sliding door
                    (even levels); the `konum` marker is the door's open place
  props/barrel      a wooden barrel that bursts into staves (breakable)
  props/crate       a wooden crate that falls apart into boards (breakable)
  props/spinner     a pylon with two laser arms turning on it (Rotator)
  props/wheel       a mill wheel on a stand (WheelController)

All positions are in the piece's own frame: y up, the ground at y = 0, the
hero arriving from -z.
"""
import json
import math
import os
import random

from ui import comp, node, ref

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")

WOOD = [0.66, 0.42, 0.22, 1]
WOOD_DARK = [0.45, 0.27, 0.13, 1]
WOOD_LIGHT = [0.80, 0.60, 0.36, 1]
IRON = [0.24, 0.25, 0.29, 1]
STONE = [0.55, 0.57, 0.62, 1]
BRASS = [0.92, 0.74, 0.28, 1]
EXIT_GATE = [0.16, 0.55, 0.42, 1]
EXIT_FRAME = [0.25, 0.27, 0.32, 1]
EXIT_ACCENT = [1.0, 0.62, 0.10, 1]
BUTTON_UP = [0.90, 0.18, 0.16, 1]
BUTTON_DOWN = [0.25, 0.80, 0.35, 1]

DOOR_OPEN_SECONDS = 0.5
DOOR_SWING = 100  # degrees each leaf turns


def r2(v):
    return [round(x, 3) for x in v]


def look(name, mesh, color, position=(0, 0, 0), scale=(1, 1, 1), rotation=None, shadows=True, material=None,
         active=None):
    fields = {"mesh": mesh, "color": color}
    if material:
        fields["material"] = material
    if not shadows:
        fields["castShadows"] = False
    return node(name, [comp("MeshRenderer", **fields)], position=r2(position), scale=r2(scale),
                rotation=r2(rotation) if rotation else None, active=active)


def solid(name, position, size, color, material=None):
    """A static block the hero and the views treat as a wall."""
    fields = {"mesh": "box", "color": color}
    if material:
        fields["material"] = material
    return node(name, [comp("MeshRenderer", **fields), comp("BoxCollider"), comp("NavMeshSource", walkable=False)],
                position=r2(position), scale=r2(size), tag="Wall", layer="Wall")


# ---- doors -------------------------------------------------------------------

def door_controller():
    """Closed until "Doorstart"; then opens on "Dooropen" and closes on
    "Doorclose", cross-fading when the hero turns back half way."""
    def cond(p):
        return [{"parameter": p, "value": True}]
    return {
        "parameters": ["Doorstart", "Dooropen", "Doorclose"],
        "defaultState": "idle",
        "states": [
            {"name": "idle", "clip": "anim/door_closed", "loop": False},
            {"name": "closed", "clip": "anim/door_closed", "loop": False},
            {"name": "open", "clip": "anim/door_open", "loop": False},
            {"name": "close", "clip": "anim/door_close", "loop": False},
        ],
        "transitions": [
            {"from": "idle", "to": "closed", "conditions": cond("Doorstart")},
            {"from": "closed", "to": "open", "conditions": cond("Dooropen")},
            {"from": "close", "to": "open", "conditions": cond("Dooropen"), "duration": 0.15},
            {"from": "open", "to": "close", "conditions": cond("Doorclose"), "duration": 0.15},
        ],
    }


def door_clips():
    d = DOOR_OPEN_SECONDS

    def swing(a, b):
        mid = a + (b - a) * 0.85
        return {"duration": d, "loop": False, "bones": {
            "LeafLeft": {"rotation": [[0, 0, -a, 0], [d * 0.6, 0, -mid, 0], [d, 0, -b, 0]]},
            "LeafRight": {"rotation": [[0, 0, a, 0], [d * 0.6, 0, mid, 0], [d, 0, b, 0]]},
        }}

    closed = {"duration": 0.1, "loop": False, "bones": {
        "LeafLeft": {"rotation": [[0, 0, 0, 0]]}, "LeafRight": {"rotation": [[0, 0, 0, 0]]}}}
    return {"anim/door_open.json": swing(0, DOOR_SWING), "anim/door_close.json": swing(DOOR_SWING, 0),
            "anim/door_closed.json": closed}


def leaf(name, side, width, height, color, trim, solid_panel=False):
    """A leaf hinged at its outer edge (side -1 left, +1 right): the hinge is
    the leaf's object, the panel hangs inward from it. A solid panel blocks
    the way while the leaf is shut and swings aside with it."""
    inward = -side * width / 2
    panel = look("Panel", "box", color, (inward, height / 2, 0), (width - 0.04, height, 0.12))
    if solid_panel:
        panel["components"].append(comp("BoxCollider"))
        panel.update({"tag": "Wall", "layer": "Wall"})
    parts = [panel,
             look("RailTop", "box", trim, (inward, height - 0.25, 0), (width - 0.1, 0.12, 0.16)),
             look("RailBottom", "box", trim, (inward, 0.3, 0), (width - 0.1, 0.12, 0.16)),
             look("Brace", "box", trim, (inward, height / 2, 0), (0.12, height * 0.95, 0.15),
                  rotation=(0, 0, side * math.degrees(math.atan2(width - 0.2, height - 0.55)))),
             look("Handle", "sphere", BRASS, (-side * (width - 0.18), height * 0.48, -0.12), (0.12, 0.12, 0.12)),
             look("HandleBack", "sphere", BRASS, (-side * (width - 0.18), height * 0.48, 0.12), (0.12, 0.12, 0.12))]
    return node(name, [], parts, position=[side * width, 0, 0])


def door():
    width, height = 1.5, 2.4  # each leaf
    frame = [solid("PostLeft", (-width - 0.2, 1.35, 0), (0.4, 2.7, 0.5), STONE),
             solid("PostRight", (width + 0.2, 1.35, 0), (0.4, 2.7, 0.5), STONE),
             solid("Lintel", (0, 2.85, 0), (width * 2 + 0.8, 0.3, 0.5), STONE),
             solid("WingLeft", (-width - 1.4, 1.0, 0), (2.0, 2.0, 0.4), STONE),
             solid("WingRight", (width + 1.4, 1.0, 0), (2.0, 2.0, 0.4), STONE),
             look("Step", "box", [0.45, 0.46, 0.5, 1], (0, 0.02, 0), (width * 2, 0.04, 0.9), shadows=False)]
    return {"root": node("Door", [
        comp("Door"),
        comp("Animator", controller="anim/door_controller"),
        # Deep enough that the hero is inside it a little before the leaves and
        # until a little after, so they swing clear of it.
        comp("BoxCollider", isTrigger=True, size=[width * 2, 2.5, 3.2], center=[0, 1.25, 0]),
    ], [node("Frame", [], frame),
        leaf("LeafLeft", -1, width, height, WOOD, WOOD_DARK),
        leaf("LeafRight", 1, width, height, WOOD, WOOD_DARK)])}


def exit_door():
    """The exit's gate, 4 wide: green leaves under the orange lintel, solid
    until they swing open (the level's win volume lies behind them). The
    label marker sits on the face of the closed leaves, so the enemy count
    hangs on the gate it keeps shut (the hub hides it at 0, when the gate
    opens) and the follow camera sees it under the HUD's top bar."""
    width, height = 2.0, 2.6
    frame = node("Frame", [], [
        node("LabelMarker", position=[0, 1.9, -0.45]),
        look("PostLeft", "box", EXIT_FRAME, (-width - 0.3, 1.5, 0), (0.5, 3, 0.5)),
        look("PostRight", "box", EXIT_FRAME, (width + 0.3, 1.5, 0), (0.5, 3, 0.5)),
        look("Lintel", "box", EXIT_ACCENT, (0, 3.2, 0), (width * 2 + 1.1, 0.4, 0.5)),
        look("LampLeft", "sphere", [1, 1, 1, 1], (-width - 0.3, 3.2, -0.3), (0.3, 0.3, 0.3),
             material="Materials/lamp"),
        look("LampRight", "sphere", [1, 1, 1, 1], (width + 0.3, 3.2, -0.3), (0.3, 0.3, 0.3),
             material="Materials/lamp"),
    ])
    return {"root": node("ExitDoor", [
        comp("Finishdoor"),
        comp("Animator", controller="anim/door_controller"),
        comp("BoxCollider", isTrigger=True, size=[width * 2, 2.5, 5], center=[0, 1.25, 0]),
    ], [frame, leaf("LeafLeft", -1, width, height, EXIT_GATE, [0.10, 0.36, 0.28, 1], solid_panel=True),
        leaf("LeafRight", 1, width, height, EXIT_GATE, [0.10, 0.36, 0.28, 1], solid_panel=True)])}


# ---- floor button --------------------------------------------------------------

def laser_beam(name, length, position=(0, 0, 0), hurts=True, id=None):
    """A glowing red beam along x: a hot core inside a soft halo, both unlit."""
    comps = [comp("BoxCollider", isTrigger=True, size=[length, 0.3, 0.3]), comp("lasertrigger")] if hurts else []
    return node(name, comps, [
        look("Core", "box", [1, 1, 1, 1], scale=(length, 0.07, 0.07), shadows=False, material="Materials/laser"),
        look("Glow", "box", [1, 1, 1, 1], scale=(length, 0.26, 0.26), shadows=False, material="Materials/laserglow"),
    ], position=r2(position), id=id)


TRACK_SCALE = 0.32


def floor_button():
    """The button at the origin; 2.5 ahead of it the 3-wide mouth of a small
    vault with three coins. The vault's right side is a 2-wide block the
    sliding door disappears into."""
    mouth = 2.5
    gate = mouth + 0.35  # the barrier runs just inside the mouth, so the pocket's face hides it once aside
    vault = [solid("WallLeft", (-1.75, 1.0, mouth + 2.0), (0.5, 2.0, 4.0), STONE),
             solid("Pocket", (2.5, 1.0, mouth + 2.0), (2.0, 2.0, 4.0), STONE),
             solid("WallBack", (0.75, 1.0, mouth + 4.25), (5.5, 2.0, 0.5), STONE),
             look("EmitterLeft", "box", IRON, (-1.42, 0.9, gate), (0.16, 0.4, 0.3)),
             look("EmitterRight", "box", IRON, (1.42, 0.9, gate), (0.16, 0.4, 0.3))]
    from make_levels import coin  # the level's own coins; imported here, the level generator imports this file
    coins = [coin(f"Coin{k}", -0.8 + 0.8 * k, mouth + 2.2) for k in range(3)]
    slide = node("SlideDoor", [comp("BoxCollider"), comp("NavMeshSource", walkable=False)], [
        look("Panel", "box", [0.35, 0.45, 0.62, 1]),
        look("Stripe", "box", [1.0, 0.80, 0.15, 1], (0, 0.25, -0.55), (0.96, 0.08, 0.1)),
        look("Stripe2", "box", [1.0, 0.80, 0.15, 1], (0, -0.25, -0.55), (0.96, 0.08, 0.1)),
    ], position=[0, 0.95, gate], scale=[3.0, 1.9, 0.3], id="slidedoor", tag="Wall", layer="Wall")
    parts = [
        look("Base", "box", IRON, (0, 0.05, 0), (1.7, 0.1, 1.7)),
        look("Ring", "cylinder", [0.95, 0.80, 0.15, 1], (0, 0.1, 0), (1.45, 0.02, 1.45), shadows=False),
        node("ButtonUp", [], [look("Cap", "cylinder", BUTTON_UP, (0, 0.22, 0), (1.1, 0.12, 1.1)),
                              look("Shine", "cylinder", [1, 0.55, 0.5, 1], (0, 0.345, 0), (0.6, 0.01, 0.6),
                                   shadows=False)], id="buttonup"),
        node("ButtonDown", [], [look("Cap", "cylinder", BUTTON_DOWN, (0, 0.13, 0), (1.1, 0.03, 1.1))],
             id="buttondown", active=False),
        node("Vault", [], vault + coins),
        # The button slides the laser to local x = 10 of its track; the track is
        # squeezed so that this lands the beam inside the pocket, 3.2 aside.
        node("LaserTrack", [], [laser_beam("Laser", 3.0 / TRACK_SCALE, id="laser")],
             position=[0, 0.9, gate], scale=[TRACK_SCALE, 1, 1]),
        slide,
        node("DoorOpenPlace", position=[3.2, 0.95, gate], id="konum"),
    ]
    return {"root": node("FloorButton", [
        comp("electricbutton", laser=ref("laser"), button=ref("buttonup"), kapalibutton=ref("buttondown"),
             door=ref("slidedoor"), konum=ref("konum"), smoothness=0.3),
        comp("BoxCollider", isTrigger=True, size=[1.4, 1.0, 1.4], center=[0, 0.5, 0]),
    ], parts)}


# ---- breakable props -------------------------------------------------------------

def piece(name, mesh, color, position, scale, rotation=None, collider=(1, 1, 1)):
    """One piece of a broken prop: a frozen body with a box collider."""
    return node(name, [comp("MeshRenderer", mesh=mesh, color=color),
                       comp("Rigidbody", isKinematic=True, useGravity=False, mass=0.3),
                       comp("BoxCollider", size=list(collider))],
                position=r2(position), scale=r2(scale), rotation=r2(rotation) if rotation else None)


def prop(name, intact, pieces, trigger_size, trigger_center):
    return {"root": node(name, [
        comp("breakable", breakableobject=ref("intact"), mainobject=ref("pieces"), Rigid=ref("self")),
        comp("Rigidbody", isKinematic=True, useGravity=False),
        comp("BoxCollider", isTrigger=True, size=list(trigger_size), center=list(trigger_center)),
    ], [intact, node("Pieces", [], pieces, id="pieces")], id="self")}


def barrel():
    """Intact: a bellied wooden barrel with three iron hoops. Inside it stand
    its base (the container's child 0, "barrel_instact") and two short broken
    staves, the only pieces shown before it breaks; the rest lie where the
    burst throws them: staves splayed around, the lid and two hoops."""
    h, rad = 1.3, 0.46
    intact = node("Intact", [comp("MeshRenderer", mesh="cylinder", color=WOOD)], [
        look("Belly", "cylinder", WOOD, (0, 0, 0), (1.08, 0.6, 1.08)),
        look("HoopTop", "cylinder", IRON, (0, 0.8, 0), (1.04, 0.05, 1.04)),
        look("HoopMid", "cylinder", IRON, (0, 0.0, 0), (1.12, 0.05, 1.12)),
        look("HoopLow", "cylinder", IRON, (0, -0.8, 0), (1.04, 0.05, 1.04)),
        look("Lid", "cylinder", WOOD_DARK, (0, 1.0, 0), (0.9, 0.01, 0.9)),
    ], position=[0, h / 2, 0], scale=[rad * 2, h / 2, rad * 2], id="intact")
    rng = random.Random("sightline-barrel")
    pieces = [
        piece("barrel_instact", "cylinder", WOOD_DARK, (0, 0.08, 0), (0.86, 0.08, 0.86), collider=(1, 2, 1)),
        piece("StaveStandingA", "box", WOOD, (0.3, 0.35, 0.12), (0.16, 0.55, 0.06), rotation=(0, 70, 8)),
        piece("StaveStandingB", "box", WOOD, (-0.26, 0.28, -0.2), (0.16, 0.4, 0.06), rotation=(0, -40, -10)),
    ]
    for k in range(9):
        a = (k + 0.3 * rng.random()) * 2 * math.pi / 9
        d = 0.75 + 0.45 * rng.random()
        yaw = -math.degrees(a) + rng.uniform(-30, 30)
        pieces.append(piece(f"Stave{k}", "box", WOOD if k % 2 else WOOD_LIGHT,
                            (math.cos(a) * d, 0.05 + 0.05 * (k % 2), math.sin(a) * d),
                            (0.17, 0.06, 1.1 + 0.2 * rng.random()), rotation=(rng.uniform(-6, 6), yaw, 0)))
    pieces += [
        piece("Lid", "cylinder", WOOD_DARK, (0.9, 0.04, -0.9), (0.8, 0.04, 0.8), rotation=(8, 0, 4), collider=(1, 2, 1)),
        piece("HoopA", "cylinder", IRON, (-1.0, 0.03, 0.5), (0.95, 0.03, 0.95), rotation=(4, 0, 6), collider=(1, 2, 1)),
        piece("HoopB", "cylinder", IRON, (0.4, 0.03, 1.2), (0.9, 0.03, 0.9), rotation=(-5, 0, 3), collider=(1, 2, 1)),
    ]
    return prop("Barrel", intact, pieces, (1.3, 1.6, 1.3), (0, 0.8, 0))


def crate():
    """Intact: a 1.2 wooden crate with dark edge battens. Pieces: the bottom
    boards (child 0, shown throughout) and, from child 1, the boards the crate
    falls apart into, scattered and leaning."""
    s = 1.2
    battens = []
    for x in (-0.5, 0.5):
        for z in (-0.5, 0.5):
            battens.append(look(f"Edge{len(battens)}", "box", WOOD_DARK, (x * 0.98, 0, z * 0.98), (0.08, 1.02, 0.08)))
    for y in (-0.5, 0.5):
        for z in (-0.5, 0.5):
            battens.append(look(f"Edge{len(battens)}", "box", WOOD_DARK, (0, y * 0.98, z * 0.98), (1.02, 0.08, 0.08)))
        for x in (-0.5, 0.5):
            battens.append(look(f"Edge{len(battens)}", "box", WOOD_DARK, (x * 0.98, y * 0.98, 0), (0.08, 0.08, 1.02)))
    battens.append(look("Cross", "box", WOOD_DARK, (0, 0, -0.51), (0.08, 1.3, 0.02), rotation=(0, 0, 45)))
    intact = node("Intact", [comp("MeshRenderer", mesh="box", color=WOOD_LIGHT)], battens,
                  position=[0, s / 2, 0], scale=[s, s, s], id="intact")
    rng = random.Random("sightline-crate")
    base = piece("Bottom", "box", WOOD_DARK, (0, 0.04, 0), (s, 0.08, s))
    boards = []
    for k in range(10):
        a = k * 2 * math.pi / 10 + rng.uniform(-0.2, 0.2)
        d = 0.5 + 0.6 * rng.random()
        lean = rng.uniform(10, 35) if k % 3 == 0 else rng.uniform(-4, 4)
        boards.append(piece(f"Board{k}", "box", WOOD_LIGHT if k % 2 else WOOD,
                            (math.cos(a) * d, 0.06 + (0.25 if k % 3 == 0 else 0), math.sin(a) * d),
                            (0.28, 0.05, s), rotation=(lean, -math.degrees(a) + rng.uniform(-40, 40), 0)))
    boards += [piece(f"Batten{k}", "box", WOOD_DARK, (rng.uniform(-1, 1), 0.04, rng.uniform(-1, 1)),
                     (0.08, 0.08, 1.1), rotation=(0, rng.uniform(0, 180), 0)) for k in range(4)]
    debris = node("Debris", [], boards, active=False)
    return prop("Crate", intact, [base, debris], (1.5, 1.5, 1.5), (0, 0.75, 0))


# ---- spinners ---------------------------------------------------------------------

def spinner():
    """A stone pylon whose head turns two laser arms at knee height."""
    arms = node("Head", [comp("Rotator", speed=70)], [
        look("Hub", "cylinder", IRON, (0, 0, 0), (0.7, 0.15, 0.7)),
        laser_beam("ArmA", 3.0, position=(1.8, 0, 0)),
        laser_beam("ArmB", 3.0, position=(-1.8, 0, 0)),
        look("TipA", "sphere", [1, 1, 1, 1], (3.3, 0, 0), (0.25, 0.25, 0.25), shadows=False,
             material="Materials/laser"),
        look("TipB", "sphere", [1, 1, 1, 1], (-3.3, 0, 0), (0.25, 0.25, 0.25), shadows=False,
             material="Materials/laser"),
    ], position=[0, 0.6, 0])
    return {"root": node("Spinner", [], [
        solid("Pylon", (0, 0.55, 0), (0.5, 1.1, 0.5), STONE),
        look("Cap", "cylinder", [0.9, 0.2, 0.15, 1], (0, 1.12, 0), (0.55, 0.04, 0.55)),
        arms,
    ])}


def wheel():
    """A mill wheel facing the camera, turning about its axle (local z)."""
    radius = 1.3
    spokes = [look(f"Spoke{k}", "box", WOOD_DARK, (0, 0, 0), (0.14, radius * 2, 0.12), rotation=(0, 0, k * 45))
              for k in range(4)]
    paddles = []
    for k in range(8):
        a = k * 2 * math.pi / 8
        paddles.append(look(f"Paddle{k}", "box", WOOD, (math.cos(a) * radius, math.sin(a) * radius, 0),
                            (0.5, 0.12, 0.5), rotation=(0, 0, math.degrees(a) + 90)))
    rim = [look("RimFront", "cylinder", WOOD_DARK, (0, 0, -0.2), (radius * 2, 0.04, radius * 2), rotation=(90, 0, 0)),
           look("RimBack", "cylinder", WOOD_DARK, (0, 0, 0.2), (radius * 2, 0.04, radius * 2), rotation=(90, 0, 0)),
           look("Axle", "cylinder", IRON, (0, 0, 0), (0.3, 0.45, 0.3), rotation=(90, 0, 0))]
    turning = node("Wheel", [comp("WheelController", rotateDirection=[0, 0, 1], rotateSpeed=45, isRotating=True)],
                   rim + spokes + paddles, position=[0, radius + 0.35, 0])
    return {"root": node("MillWheel", [], [
        solid("StandLeft", (-0.55, 0.85, 0.45), (0.25, 1.7, 0.25), WOOD_DARK),
        solid("StandRight", (0.55, 0.85, 0.45), (0.25, 1.7, 0.25), WOOD_DARK),
        look("Trough", "box", [0.30, 0.50, 0.75, 1], (0, 0.1, 0), (2.8, 0.2, 1.0)),
        turning,
    ])}


MATERIALS = {
    "Materials/laser.json": {"shader": "unlit", "color": [1.0, 0.16, 0.12, 1]},
    "Materials/laserglow.json": {"shader": "unlit", "color": [1.0, 0.10, 0.08, 0.35]},
    "Materials/lamp.json": {"shader": "unlit", "color": [1.0, 0.85, 0.35, 1]},
}

TEMPLATES = {
    "props/door.json": door,
    "props/exit_door.json": exit_door,
    "props/floor_button.json": floor_button,
    "props/barrel.json": barrel,
    "props/crate.json": crate,
    "props/spinner.json": spinner,
    "props/wheel.json": wheel,
}


def props_lab():
    """A bench for the props alone, for tests and close-up pictures: a barrel,
    a crate, a spinner and a wheel on a floor, and three bullets (tag
    "bullet") held above the barrel and the crate; a script drops one by
    clearing its isKinematic."""
    from make_scenes import camera, sun

    def bullet(name, x, z):
        return node(name, [comp("MeshRenderer", mesh="sphere", color=[1.0, 0.85, 0.2, 1]),
                           comp("Rigidbody", isKinematic=True, useGravity=True, mass=0.1),
                           comp("SphereCollider", radius=0.5)],
                    position=[x, 3.0, z], scale=[0.3, 0.3, 0.3], tag="bullet")

    floor = node("Floor", [comp("MeshRenderer", mesh="box", color=[0.62, 0.80, 0.56, 1]), comp("BoxCollider")],
                 position=[0, -0.5, 4], scale=[20, 1, 20], tag="walk")
    return {"objects": [
        camera("Camera", "cam", [1.4, 4.6, -5.6], [34, 0, 0]), sun(), floor,
        {"name": "Barrel", "template": "props/barrel", "position": [0, 0, 0]},
        {"name": "Crate", "template": "props/crate", "position": [2.9, 0, 0]},
        {"name": "Spinner", "template": "props/spinner", "position": [-1, 0, 9]},
        {"name": "Wheel", "template": "props/wheel", "position": [4, 0, 9]},
        bullet("BulletA", -0.15, 0), bullet("BulletB", 0.15, 0), bullet("BulletC", 2.9, 0),
    ]}


def write(path, doc):
    with open(os.path.join(ASSETS, path), "w", encoding="utf-8") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    os.makedirs(os.path.join(ASSETS, "props"), exist_ok=True)
    for path, doc in MATERIALS.items():
        write(path, doc)
    write("anim/door_controller.json", door_controller())
    for path, doc in door_clips().items():
        write(path, doc)
    for path, make in TEMPLATES.items():
        write(path, make())
    write("scenes/props_lab.json", props_lab())
    print(len(TEMPLATES), "prop templates")
