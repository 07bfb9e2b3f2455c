#!/usr/bin/env python3
"""Pieces of the level templates (boxes, the exit with its finish route,
coins, money bundles), the field's extent and the level address list, used by
the authoring tool tools/levels/author.py, which writes every level (running
this file runs it)."""
import os

from ui import comp, node, ref

WIDTH, LENGTH = 20.0, 46.0
BACK = -8.0  # the floor reaches behind the start so the follow camera never looks past it
FRONT = LENGTH + 12.0  # room past the exit for the finish run and the finish camera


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


def exit_gate(x=WIDTH / 2, z=LENGTH - 6.5):
    """The exit at (x, z): its trigger volume wins the level; child 3 of the
    group holds the finish route the hero runs up the level (element 2 is the
    goal, 5.5 beyond the gate)."""
    # The win volume lies two units behind the gate's leaves (the hero's own
    # box reaches 1.35 ahead of it), so only a hero that walks through the
    # opened gate reaches it.
    trigger = node("ExitTrigger", [comp("BoxCollider", isTrigger=True, size=[4, 2, 1.5], center=[0, 0, 2.0]),
                                   comp("nextlevel", partiopen=ref("celebration"))], position=[x, 1, z])
    door = node("ExitDoor", template="props/exit_door", position=[x, 0, z])
    # A hero wins as his body crosses the gate's line: a chequered finish
    # line lies there, and the glowing pad beyond it, where the finish run
    # goes, so no pad shows in front of the line to stop on.
    pad = node("Pad", [comp("MeshRenderer", mesh="box", color=[0.35, 0.85, 0.45, 1], castShadows=False)],
               position=[x, 0.02, z + 1.3], scale=[4, 0.04, 2.2])
    squares = [node(f"Square{row}{col}", [comp("MeshRenderer", mesh="box", castShadows=False,
                                               color=FINISH_LIGHT if (row + col) % 2 == 0 else FINISH_DARK)],
                    position=[round(-1.75 + 0.5 * col, 2), 0, round(-0.25 + 0.5 * row, 2)], scale=[0.5, 0.05, 0.5])
               for row in range(2) for col in range(8)]
    line = node("FinishLine", [], squares, position=[x, 0.025, z - 0.35])
    celebration = node("Celebration", template="effects/celebration", id="celebration", position=[x, 1, z])
    route = node("FinishRoute", [], [node(f"Point{i}", position=[x, 0, z + 1.5 + 2 * i]) for i in range(3)])
    return node("Exit", [], [trigger, door, celebration, route, pad, line])


FINISH_LIGHT = [0.96, 0.96, 0.94, 1]
FINISH_DARK = [0.12, 0.12, 0.14, 1]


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


if __name__ == "__main__":
    # The levels are laid out from colour maps by the authoring tool, which
    # uses the pieces above (guards, exit, coins, bundles).
    import sys
    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "levels"))
    import author
    author.main()
