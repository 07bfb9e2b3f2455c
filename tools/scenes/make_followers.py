#!/usr/bin/env python3
"""Writes the follower template (assets/characters/follower.json) and its
animation controller (assets/anim/follower_controller.json). Where followers
wait is each level's own description (tools/levels/).

A follower is an ally on the hero's skeleton (the first hero model, so every
hero clip plays on it), told apart from guards and from the hero at a glance:
a white and teal outfit, no view cone, and a small green diamond over its
head where a guard has its red arrow. It carries a pistol and an axe like the
hero; its death clip ends in `dieevent`, its finish clip in `dans`.
"""
import copy
import os
import sys

from make_guards import load, save, walk
from ui import comp, node, ref

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "characters"))
import make_characters  # noqa: E402  (the hero's pose controller)

HERO_SHIRT = [0.2, 0.45, 0.85, 1]    # the first hero model's tee and jeans, recoloured
HERO_PANTS = [0.22, 0.28, 0.45, 1]
SHIRT = [0.08, 0.68, 0.64, 1]        # teal
PANTS = [0.92, 0.92, 0.90, 1]        # off-white
MARKER = [0.30, 0.95, 0.45, 1]       # the ally green

# The hero's clips by pose; highest priority first, as in the hero's controller.
POSES = [
    ("die", "isDie", "anim/fall", False, 0.1),         # ends in dieevent
    ("hurt", "hurt", "anim/hit", False, 0.08),
    ("attack", "attack", "anim/swing", True, 0.1),
    ("runshoot", "isrunshoot", "anim/run", True, 0.12),
    ("shoot", "isShoot", "anim/idle", True, 0.12),
    ("walk", "isWalking", "anim/run", True, 0.15),
    ("idle", "isIdle", "anim/idle", True, 0.2),
]

def model():
    """The first hero model, recoloured, with a pistol and an axe in the hand."""
    hips = copy.deepcopy(load("characters/Karakter0.json")["root"]["children"][0])
    for n in walk(hips):
        for c in n.get("components", []):
            color = c.get("fields", {}).get("color")
            if c["type"] == "MeshRenderer" and color == HERO_SHIRT:
                c["fields"]["color"] = SHIRT
            elif c["type"] == "MeshRenderer" and color == HERO_PANTS:
                c["fields"]["color"] = PANTS
        if n["name"] == "holder":
            gun = next(c for c in n["children"] if c["name"] == "gun")
            axe = next(c for c in n["children"] if c["name"] == "axe")
            gun.update({"id": "gun", "active": False,
                        "children": [{"name": "PistolGun", "template": "guns/pistol_gun"}]})
            axe.update({"id": "axe"})
            axe.pop("active", None)
            hit = axe["children"][0]
            assert hit["name"] == "axeTrigger"
            hit.update({"id": "axetrigger", "active": False})
            n["children"] = [gun, axe]
            n.pop("components", None)  # the hero's gun selection is not the follower's
    return node("Model", [], [hips])


def marker():
    """A green diamond: the guards' arrow mesh pointing down, and again up."""
    half = lambda name, rotation, y: node(name, [comp("MeshRenderer", mesh="characters/guard_marker", color=MARKER,
                                                      castShadows=False)],
                                          position=[0, y, 0], rotation=rotation, scale=[0.3, 0.26, 0.3])
    return node("Marker", [], [half("Lower", [0, 45, 0], 0), half("Upper", [180, 45, 0], 0.52)],
                position=[0, 2.35, 0])


def follower():
    root = node("Follower", [
        # Quick to stop: an ally that reaches the hero must not slide on past it.
        comp("NavMeshAgent", speed=8, radius=0.45, height=2.0, angularSpeed=540, acceleration=40),
        comp("CharacterController", radius=0.4, height=2.0, center=[0, 1, 0]),
        comp("Animator", controller="anim/follower_controller"),
        comp("Players", objectgun=ref("gun"), objectaxe=ref("axe"), axetrigger=ref("axetrigger"), items=False),
    # On "ally", which neither the hero's mover nor its bullets and bomb touch,
    # so a follower standing by never blocks the hero or takes its shots.
    ], [model(), marker()], layer="ally")
    return {"root": root}


def controller():
    return make_characters.controller(POSES, ["isIdle", "isWalking", "isShoot", "isrunshoot", "attack", "hurt",
                                              "isDie", "isFinish"])


if __name__ == "__main__":
    save("characters/follower.json", follower())
    save("anim/follower_controller.json", controller())
    print("follower template")
