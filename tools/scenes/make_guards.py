#!/usr/bin/env python3
"""Writes the guard templates (assets/characters/guard*.json), the guard's
marker mesh, its animation controller and the clips only guards play
(assets/anim/guard_*.json).

A guard is a blocky figure on the demo character's skeleton, so every clip
made for that skeleton plays on it. Two variants:
  characters/guard         named "Enemynormal": stands and shoots; its model
                           (third child) is named "Enemynormal" too, so its
                           shots only fire while the hero is in cover
  characters/guard_runner  runs at the hero; its model has another name, so
                           its shot is the delayed one that always fires
"""
import copy
import json
import os

import ragdoll
from ui import comp, node, ref

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")

SHIRT = [0.2, 0.45, 0.85, 1]  # the demo character's shirt, recoloured per variant
VARIANTS = {
    # The muzzle's holder stays level for both: the stand-off shot turns the
    # muzzle by Euler (-90, 0.82, 2) and must rise, the plain shot flies ahead.
    "guard": {"name": "Enemynormal", "model": "Enemynormal", "shirt": [0.62, 0.16, 0.14, 1],
              "muzzle_rotation": [0, 0, 0]},
    "guard_runner": {"name": "Enemyrunner", "model": "Model", "shirt": [0.36, 0.42, 0.20, 1],
                     "muzzle_rotation": [0, 0, 0]},
}

# The hero's view examines every sixth collider it finds on the "enemy" layer,
# so each guard carries exactly six there, all on its own object (its tag and
# layer change at death for all six at once): the body box that the guard's
# first frame sizes, then five body parts as triggers (they never stop a
# bullet or a body, so hits still land once, on the body box).
BODY_PARTS = [  # size, centre, in the guard's frame
    ([0.42, 0.36, 0.40], [0, 1.95, 0.05]),    # head
    ([0.70, 0.66, 0.42], [0, 1.42, 0.05]),    # chest
    ([0.56, 0.30, 0.36], [0, 0.98, 0.05]),    # hips
    ([0.24, 0.88, 0.26], [-0.16, 0.44, 0.05]),  # left leg
    ([0.24, 0.88, 0.26], [0.16, 0.44, 0.05]),   # right leg
]

# The catch zone meets the hero's trigger box (1.35 ahead of the hero) only
# once the guard is inside axe reach (2.2): its front sits 0.7 ahead of the
# guard, so a runner closes in and swings instead of stopping at 3.15.
CATCH_ZONE = {"size": [1.6, 2.0, 1.4], "center": [0, 1, 0]}


def body_colliders():
    return [comp("BoxCollider", size=[1.52, 5.46, 1.4], center=[-0.04, 1.51, 0.15])] + [
        comp("BoxCollider", isTrigger=True, size=size, center=center) for size, center in BODY_PARTS]

# Rag-doll pieces: bone -> (collider size, centre), in the bone's frame.
RAGDOLL = {
    "hips": ([0.34, 0.18, 0.22], [0, 0, 0]),
    "spine": ([0.42, 0.5, 0.24], [0, 0.24, 0]),
    "head": ([0.26, 0.3, 0.26], [0, 0.14, 0]),
    "thigh_L": ([0.15, 0.44, 0.15], [0, -0.22, 0]),
    "thigh_R": ([0.15, 0.44, 0.15], [0, -0.22, 0]),
    "shin_L": ([0.13, 0.48, 0.13], [0, -0.24, 0]),
    "shin_R": ([0.13, 0.48, 0.13], [0, -0.24, 0]),
    "arm_L": ([0.11, 0.28, 0.11], [0, -0.14, 0]),
    "arm_R": ([0.11, 0.28, 0.11], [0, -0.14, 0]),
    "forearm_L": ([0.09, 0.32, 0.09], [0, -0.16, 0]),
    "forearm_R": ([0.09, 0.32, 0.09], [0, -0.16, 0]),
}

PARAMETERS = ["isIdle", "waitidle", "isWalking", "slowwalking", "attack", "isShoot", "isrunshoot", "hurt", "isDie",
              "wall"]
# State, parameter that enters it, in priority order: a state is entered only
# while every parameter above its own is false, so two raised parameters never
# make the controller flap between states.
STATES = [
    ("death", "isDie", "anim/guard_death", 1.0),
    ("hurt", "hurt", "anim/hit", 1.0),
    ("attack", "attack", "anim/swing", 1.0),
    ("shoot", "isShoot", "anim/shoot", 1.0),
    ("run", "isrunshoot", "anim/guard_runshoot", 1.0),
    ("walk", "isWalking", "anim/walk", 1.0),
    ("patrol", "slowwalking", "anim/walk", 0.6),
    ("waitidle", "waitidle", "anim/idle", 0.7),
    ("idle", "isIdle", "anim/idle", 1.0),
]


def load(path):
    with open(os.path.join(ASSETS, path), encoding="utf-8") as f:
        return json.load(f)


def save(path, doc):
    with open(os.path.join(ASSETS, path), "w", encoding="utf-8") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


def walk(n):
    yield n
    for c in n.get("children", []):
        yield from walk(c)


def skeleton(shirt):
    """The demo character's armature, recoloured, armed and with rag-doll bodies."""
    demo = load("characters/demo_character.json")["root"]
    armature = copy.deepcopy(next(c for c in demo["children"] if c["name"] == "armature"))
    for n in walk(armature):
        for c in n.get("components", []):
            if c["type"] == "MeshRenderer" and c["fields"].get("color") == SHIRT:
                c["fields"]["color"] = shirt
        if n["name"] in RAGDOLL:
            size, center = RAGDOLL[n["name"]]
            n["layer"] = "picked"  # the hero's bullets pass the limbs and hit the guard's own box
            n.setdefault("components", []).extend([
                comp("Rigidbody", mass=2, isKinematic=True),
                comp("BoxCollider", size=size, center=center),
            ])
        if n["name"] == "holder":
            n["children"] = [c for c in n["children"] if c["name"] != "sword"]
            for c in n["children"]:
                if c["name"] == "gun":
                    c["id"] = "gun"
                    c["active"] = False
                if c["name"] == "axe":
                    c["id"] = "axe"
                    c.pop("active", None)
                    hit = c["children"][0]  # the axe's hit volume stays its first child
                    assert hit["name"] == "axeTrigger"
                    hit.update({"id": "axetrigger", "active": False})
                    hit["components"] = [comp("BoxCollider", isTrigger=True, size=[0.3, 0.4, 0.4]),
                                         comp("enemycollisionenter", DamageToPlayer=1)]
    return ragdoll.join(armature)


def guard(variant):
    v = VARIANTS[variant]
    cone = comp("FieldOfViewenemy", obstacleMask=["Default", "Wall"], edgeResolveIterations=4,
                edgeDstThreshold=0.5, viewMeshFilter=ref("viewcone"))
    bar = node("HPBar", [comp("Slider", minValue=0, maxValue=1, value=1)], [
        node("Back", [comp("MeshRenderer", mesh="box", color=[0.12, 0.12, 0.12, 1], castShadows=False)],
             scale=[0.9, 0.12, 0.04]),
        node("Fill", [comp("MeshRenderer", mesh="box", color=[0.30, 0.85, 0.35, 1], castShadows=False)],
             position=[0, 0, -0.01], scale=[0.86, 0.08, 0.04]),
    ], id="hpbar", position=[0, 2.55, 0])
    root = node(v["name"], body_colliders() + [
        comp("Rigidbody", mass=20, isKinematic=True),
        # Told to stop inside axe reach, a runner at 4.2 units/s brakes within
        # about 0.6 units, short of the hero's body.
        comp("NavMeshAgent", speed=3.2, radius=0.5, height=2.0, acceleration=14),
        comp("Animator", controller="anim/guard_controller"),
        cone,
        # The patrol loop is authored per level (see the level generator).
        comp("enemy", Destination=ref("destination"), objectgun=ref("gun"), objectaxe=ref("axe"),
             ucgen=ref("ucgen"), slider=ref("hpbar"), sliderobject=ref("hpbar"), smoothTime=0.3),
    ], [
        node("ViewCone", [comp("MeshRenderer", mesh="", material="Materials/viewcone", castShadows=False,
                               receiveShadows=False)], id="viewcone", position=[0, 0.04, 0]),
        node("CatchZone", [comp("BoxCollider", isTrigger=True, **CATCH_ZONE)]),
        node(v["model"], [], [skeleton(v["shirt"])], scale=[1.2, 1.2, 1.2]),
        node("Muzzle", [], [node("Destination", id="destination")], position=[0.25, 1.45, 0.9],
             rotation=v["muzzle_rotation"]),
        node("ucgen", [comp("MeshRenderer", mesh="characters/guard_marker", color=[1, 0.22, 0.18, 1],
                            castShadows=False)], id="ucgen", position=[0, 2.9, 0], scale=[0.35, 0.35, 0.35]),
        bar,
    ], tag="enemy", layer="enemy")
    return {"root": root}


def marker():
    """A downward-pointing pyramid, tip at the origin."""
    top = [[-0.5, 1, -0.5], [0.5, 1, -0.5], [0.5, 1, 0.5], [-0.5, 1, 0.5]]
    vertices = [[0, 0, 0]] + top
    indices = [0, 2, 1, 0, 3, 2, 0, 4, 3, 0, 1, 4, 1, 2, 3, 1, 3, 4]
    return {"vertices": vertices, "indices": indices}


def controller(states=STATES):
    transitions = []
    for i, (state, parameter, _, _) in enumerate(states):
        conditions = [{"parameter": parameter, "value": True}]
        conditions += [{"parameter": p, "value": False} for _, p, _, _ in states[:i]]
        transitions.append({"from": "any", "to": state, "duration": 0.05 if state == "death" else 0.15,
                            "conditions": conditions})
    return {
        "parameters": [{"name": p, "default": p == "isIdle"} for p in PARAMETERS],
        "defaultState": "idle",
        "states": [{"name": s, "clip": clip, "speed": speed} for s, _, clip, speed in states],
        "transitions": transitions,
    }


def clips():
    run, shoot, fall = load("anim/run.json"), load("anim/shoot.json"), load("anim/fall.json")
    # Running with the gun up: the legs of the run, the arms and chest of the shot.
    upper = {"spine", "chest", "head", "arm_L", "arm_R", "forearm_L", "forearm_R"}
    bones = {b: curves for b, curves in run["bones"].items() if b not in upper}
    bones.update({b: curves for b, curves in shoot["bones"].items() if b in upper})
    for b in ("arm_R", "chest"):  # one recoil per run cycle
        bones[b] = {"rotation": [[k[0] * run["duration"] / shoot["duration"]] + k[1:] for k in
                                 shoot["bones"][b]["rotation"]]}
    runshoot = {"duration": run["duration"], "loop": True, "bones": bones,
                "events": [{"time": run["duration"] / 2, "function": "AttackPlayer"}]}
    # The guard's fall ends nothing by itself: its death sequence runs in code.
    death = {k: v for k, v in fall.items() if k != "events"}
    return {"anim/guard_runshoot.json": runshoot, "anim/guard_death.json": death}


if __name__ == "__main__":
    for variant in VARIANTS:
        save(f"characters/{variant}.json", guard(variant))
    save("characters/guard_marker.json", marker())
    save("anim/guard_controller.json", controller())
    for path, doc in clips().items():
        save(path, doc)
    print(len(VARIANTS), "guard templates")
