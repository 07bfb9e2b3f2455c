#!/usr/bin/env python3
"""Writes the special enemy's template (assets/characters/specialenemy.json),
its animation controller and heavy-gun shot (assets/anim/special_*.json) and
its death effect (assets/effects/boss_death.json).

The special enemy is the boss level's gunman: the demo character's skeleton
scaled up, in a dark uniform under gunmetal armour (chest plate, shoulder
pads, belt, knee pads) and a helmet with a red visor, carrying a long rifle.
Its rag doll is eleven bodies joined by CharacterJoints to the body above
them (ragdoll.py), so the figure falls as one body. Exactly six of its colliders are on
the "enemy" layer (its hit box and the hips, chest, head and thighs), the
count the hero's view search steps by; the other limbs are on "picked".
"""
import copy

import ragdoll
from make_guards import controller, load, save, walk
from ui import comp, node, ref

SHIRT = [0.2, 0.45, 0.85, 1]   # the demo character's shirt
# Crimson and gold, a colour no guard, hero or floor of the game wears, so the
# boss reads as the boss at a glance.
UNIFORM = [0.55, 0.06, 0.10, 1]
ARMOUR = [0.90, 0.68, 0.18, 1]
ARMOUR_DARK = [0.30, 0.05, 0.08, 1]
VISOR = [0.20, 0.95, 1.00, 1]
CREST = [0.95, 0.12, 0.10, 1]
# Its hit-point bar is drawn on its own canvas above every other one of the
# game (the HUD, the goal text, the pause button, panels and the ad banner).
BAR_LAYER = 1000
SCALE = 1.45  # the figure is this much bigger than a guard's
# A bullet leaves at this height, rises at most 0.46 by 10 units and is back at it
# by 20; the hero stands 2.0 tall.
MUZZLE_HEIGHT = 1.45

# Rag-doll pieces: bone -> (collider size, centre, layer); the joints come from ragdoll.join.
RAGDOLL = {
    "hips": ([0.36, 0.2, 0.24], [0, 0, 0], "enemy"),
    "spine": ([0.46, 0.52, 0.28], [0, 0.24, 0], "enemy"),
    "head": ([0.3, 0.34, 0.3], [0, 0.15, 0], "enemy"),
    "thigh_L": ([0.17, 0.44, 0.17], [0, -0.22, 0], "enemy"),
    "thigh_R": ([0.17, 0.44, 0.17], [0, -0.22, 0], "enemy"),
    "shin_L": ([0.14, 0.48, 0.14], [0, -0.24, 0], "picked"),
    "shin_R": ([0.14, 0.48, 0.14], [0, -0.24, 0], "picked"),
    "arm_L": ([0.13, 0.28, 0.13], [0, -0.14, 0], "picked"),
    "arm_R": ([0.13, 0.28, 0.13], [0, -0.14, 0], "picked"),
    "forearm_L": ([0.1, 0.32, 0.1], [0, -0.16, 0], "picked"),
    "forearm_R": ([0.1, 0.32, 0.1], [0, -0.16, 0], "picked"),
}

# Armour and helmet: bone -> pieces (name, position, scale, colour), in the bone's frame.
ARMOUR_PIECES = {
    "upperChest": [("ChestPlate", [0, 0.04, 0.02], [0.48, 0.26, 0.29], ARMOUR),
                   ("ChestStripe", [0, 0.06, 0.17], [0.12, 0.16, 0.02], VISOR)],
    "chest": [("BellyPlate", [0, 0.05, 0.02], [0.42, 0.2, 0.26], ARMOUR_DARK)],
    "shoulder_L": [("PadL", [-0.09, 0.05, 0], [0.28, 0.13, 0.28], ARMOUR)],
    "shoulder_R": [("PadR", [0.09, 0.05, 0], [0.28, 0.13, 0.28], ARMOUR)],
    "hips": [("Belt", [0, 0.06, 0], [0.38, 0.07, 0.24], ARMOUR_DARK)],
    "shin_L": [("KneeL", [0, -0.02, 0.05], [0.15, 0.12, 0.08], ARMOUR)],
    "shin_R": [("KneeR", [0, -0.02, 0.05], [0.15, 0.12, 0.08], ARMOUR)],
    "head": [("Helmet", [0, 0.24, -0.01], [0.31, 0.14, 0.31], ARMOUR_DARK),
             ("HelmetBrim", [0, 0.18, 0.02], [0.32, 0.04, 0.33], ARMOUR),
             ("Visor", [0, 0.15, 0.13], [0.22, 0.05, 0.03], VISOR),
             # A tall crest from brow to nape: the boss's outline from any side.
             ("Crest", [0, 0.36, -0.02], [0.07, 0.14, 0.36], CREST)],
}

# As the guards': a state is entered only while every parameter above its own
# is false. Fleeing ("isWalking") is a run; the patrol a slow walk.
STATES = [
    ("death", "isDie", "anim/guard_death", 1.0),
    ("hurt", "hurt", "anim/hit", 1.0),
    ("attack", "attack", "anim/swing", 1.0),
    ("shoot", "isShoot", "anim/special_shoot", 1.0),
    ("runshoot", "isrunshoot", "anim/guard_runshoot", 1.0),
    ("flee", "isWalking", "anim/run", 1.0),
    ("patrol", "slowwalking", "anim/walk", 0.55),
    ("waitidle", "waitidle", "anim/idle", 0.7),
    ("idle", "isIdle", "anim/idle", 1.0),
]


def box_mesh(name, position, scale, color):
    return node(name, [comp("MeshRenderer", mesh="box", color=color)], position=position, scale=scale)


def rifle():
    """A long rifle: stock, body, magazine, barrel, sight."""
    return node("gun", [], [
        box_mesh("Stock", [0, 0.03, -0.1], [0.07, 0.11, 0.18], ARMOUR_DARK),
        box_mesh("Body", [0, 0.06, 0.14], [0.09, 0.13, 0.34], [0.12, 0.12, 0.13, 1]),
        box_mesh("Magazine", [0, -0.05, 0.16], [0.06, 0.14, 0.08], ARMOUR),
        box_mesh("Barrel", [0, 0.08, 0.48], [0.04, 0.04, 0.38], [0.08, 0.08, 0.09, 1]),
        box_mesh("Sight", [0, 0.15, 0.14], [0.03, 0.04, 0.12], VISOR),
    ], id="gun", active=False)


def skeleton():
    demo = load("characters/demo_character.json")["root"]
    armature = copy.deepcopy(next(c for c in demo["children"] if c["name"] == "armature"))
    for n in walk(armature):
        for c in n.get("components", []):
            if c["type"] == "MeshRenderer" and c["fields"].get("color") == SHIRT:
                c["fields"]["color"] = UNIFORM
        name = n["name"]
        if name in ARMOUR_PIECES:
            n.setdefault("children", []).extend(box_mesh(*p) for p in ARMOUR_PIECES[name])
        if name in RAGDOLL:
            size, center, layer = RAGDOLL[name]
            n["layer"] = layer
            n.setdefault("components", []).extend([comp("Rigidbody", mass=3, isKinematic=True),
                                                   comp("BoxCollider", size=size, center=center)])
        if name == "holder":
            kept = []
            for c in n["children"]:
                if c["name"] == "gun":
                    kept.append(rifle())
                elif c["name"] == "axe":
                    c["id"] = "axe"
                    c.pop("active", None)
                    hit = c["children"][0]
                    assert hit["name"] == "axeTrigger"
                    hit.update({"id": "axetrigger", "active": False})
                    hit["components"] = [comp("BoxCollider", isTrigger=True, size=[0.35, 0.45, 0.45]),
                                         comp("enemycollisionenter", DamageToPlayer=2)]
                    kept.append(c)
            n["children"] = kept
    return ragdoll.join(armature)


def special():
    height = 2.0 * SCALE
    cone = comp("FieldOfViewspecialenemy", obstacleMask=["Default", "Wall"], edgeResolveIterations=4,
                edgeDstThreshold=0.5, viewMeshFilter=ref("viewcone"))
    bar = node("HPBar", [comp("Canvas", sortingOrder=BAR_LAYER)], [
        node("Bar", [comp("RectTransform", pivot=[0.5, 0.5], sizeDelta=[300, 44]),
                     comp("Slider", minValue=0, maxValue=1, value=0.9, color=[0.08, 0.02, 0.03, 0.85],
                          fillColor=[0.95, 0.22, 0.12, 1], sprite="rounded"),
                     comp("ScreenAnchor")], id="hpbar"),
    ], id="hpbarholder", position=[0, height + 0.45, 0])
    root = node("Boss", [
        # The hit box the hero's bullets strike: the whole figure.
        comp("BoxCollider", size=[1.2, height, 0.9], center=[0, height / 2, 0]),
        comp("Rigidbody", mass=40, isKinematic=True),
        comp("NavMeshAgent", speed=2.4, radius=0.6, height=height, acceleration=40),
        comp("Animator", controller="anim/special_controller"),
        cone,
        # Patrol loop and flee points are authored per level.
        comp("specialenemy", Destination=ref("destination"), objectgun=ref("gun"), objectaxe=ref("axe"),
             axetrigger=ref("axetrigger"), ucgen=ref("ucgen"), slider=ref("hpbar"), sliderobject=ref("hpbarholder"),
             particle="effects/boss_death"),
    ], [
        node("ViewCone", [comp("MeshRenderer", mesh="", material="Materials/viewcone", castShadows=False,
                               receiveShadows=False)], id="viewcone", position=[0, 0.05, 0]),
        node("CatchZone", [comp("BoxCollider", isTrigger=True, size=[2.6, 2.0, 2.6], center=[0, 1, 0.3])]),
        node("Model", [], [skeleton()], scale=[SCALE, SCALE, SCALE]),
        # At the rifle in the hand, the height of a guard's muzzle: the shot's small
        # upward kick (the same for every launch) then keeps the fan within the hero's
        # height out past the gun's reach, instead of passing over its head.
        node("Muzzle", [], [node("Destination", id="destination")], position=[0.3, MUZZLE_HEIGHT, 0.8]),
        node("ucgen", [comp("MeshRenderer", mesh="characters/guard_marker", color=[1, 0.1, 0.1, 1],
                            castShadows=False)], id="ucgen", position=[0, height + 0.8, 0], scale=[0.5, 0.5, 0.5]),
        bar,
    ], tag="specialenemy", layer="enemy")
    return {"root": root}


def heavy_shot():
    """The shot with a heavier kick, its volley event half-way through."""
    shot = load("anim/shoot.json")
    doc = copy.deepcopy(shot)
    doc["duration"] = 1.2
    scale = doc["duration"] / shot["duration"]
    for curves in doc["bones"].values():
        for keys in curves.values():
            for k in keys:
                k[0] = round(k[0] * scale, 4)
    doc["events"] = [{"time": 0.6, "function": "AttackPlayer"}]
    return doc


def death_effect():
    return {"root": node("boss_death", [comp(
        "ParticleSystem", playOnAwake=False, looping=False, burstCount=70, rateOverTime=40, duration=0.6,
        lifetime=[0.6, 1.2], speed=[3, 7], size=[0.25, 0.5], endSizeFactor=0.2, spreadAngle=70,
        gravityModifier=0.5, drag=0.8, startColor=[1.0, 0.45, 0.10, 1], endColor=[0.25, 0.05, 0.05, 0])])}


if __name__ == "__main__":
    save("characters/specialenemy.json", special())
    save("anim/special_controller.json", controller(STATES))
    save("anim/special_shoot.json", heavy_shot())
    save("effects/boss_death.json", death_effect())
    print("special enemy template")
