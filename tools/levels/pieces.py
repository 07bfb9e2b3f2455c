"""The pieces a colour map places, one copy per pixel (assets/pieces/*.json).

Every piece stands on its cell of 0.5 x 0.5 world units with the cell's
centre at its origin, y up. Pieces that are merged by a CombineMesh (wall,
cover, crate) carry their colours in the renderer colour, which the merge
bakes into the vertices; the wall's merged mesh then takes the level's wall
material, so the colours here are shades (1 = the material's own colour).
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scenes"))
from ui import comp, node  # noqa: E402

CELL = 0.5
WALL_HEIGHT = 2.5
COVER_HEIGHT = 1.0
STONE = [0.62, 0.60, 0.56, 1]
STONE_TOP = [0.80, 0.78, 0.72, 1]
SANDBAG = [0.74, 0.66, 0.48, 1]
WOOD = [0.72, 0.50, 0.28, 1]
WOOD_DARK = [0.46, 0.29, 0.14, 1]


def look(name, color, position, scale, mesh="box"):
    return node(name, [comp("MeshRenderer", mesh=mesh, color=color)], position=[round(v, 3) for v in position],
                scale=[round(v, 3) for v in scale])


def blocker(name, height, looks, layer="Wall"):
    """A solid cell: its collider and navigation obstacle, and its looks as children."""
    return {"root": node(name, [comp("BoxCollider", size=[CELL, height, CELL], center=[0, height / 2, 0]),
                                comp("NavMeshSource", walkable=False, includeChildren=False)],
                         looks, tag="Wall", layer=layer)}


def wall():
    """A wall cell: a dark plinth, the face, a shadow groove under the coping,
    and the coping itself in two steps (a wider edge, a lighter top a little
    narrower), the bevelled top edge that reads from the follow camera. The
    coping stands proud of the mass around the rooms, so the rooms' edges read
    as a light rim from above."""
    h = WALL_HEIGHT
    return blocker("Wall", h, [
        look("Plinth", [0.50, 0.50, 0.50, 1], (0, 0.15, 0), (CELL + 0.05, 0.3, CELL + 0.05)),
        look("Face", [0.78, 0.78, 0.78, 1], (0, (h - 0.2) / 2 + 0.025, 0), (CELL, h - 0.25, CELL)),
        look("Groove", [0.42, 0.42, 0.42, 1], (0, h - 0.26, 0), (CELL + 0.02, 0.06, CELL + 0.02)),
        look("CapEdge", [0.86, 0.86, 0.86, 1], (0, h - 0.14, 0), (CELL + 0.09, 0.12, CELL + 0.09)),
        look("CapTop", [1.0, 1.0, 1.0, 1], (0, h - 0.04, 0), (CELL + 0.03, 0.08, CELL + 0.03)),
    ])


def cover():
    """Low cover, waist high: a stone kerb topped by sandbags; the hero and the
    guards see over it, their bullets do not pass."""
    h = COVER_HEIGHT
    return blocker("Cover", h, [
        look("Kerb", STONE, (0, 0.3, 0), (CELL + 0.02, 0.6, CELL + 0.02)),
        look("Bags", SANDBAG, (0, 0.78, 0), (CELL, 0.36, CELL - 0.06)),
        look("Top", STONE_TOP, (0, 0.98, 0), (CELL - 0.06, 0.05, CELL - 0.1)),
    ], layer="Default")


def crate():
    """A wooden crate one cell wide and 1.4 high, with dark battens on its
    edges and lid; lines of crates make stacks of cargo."""
    s, h = CELL - 0.02, 1.4
    looks = [look("Box", WOOD, (0, h / 2, 0), (s, h, s)),
             look("Lid", WOOD_DARK, (0, h - 0.03, 0), (s + 0.03, 0.06, s + 0.03)),
             look("Band", WOOD_DARK, (0, h * 0.45, 0), (s + 0.03, 0.07, s + 0.03))]
    for k, (x, z) in enumerate([(-1, -1), (1, -1), (-1, 1), (1, 1)]):
        looks.append(look(f"Edge{k}", WOOD_DARK, (x * s / 2, h / 2, z * s / 2), (0.06, h, 0.06)))
    return blocker("Crate", h, looks)


def laser():
    """One cell of a laser fence at knee height: a hot core inside a soft glow,
    and the trigger that hurts the hero; a row of cells makes the fence."""
    return {"root": node("Laser", [comp("BoxCollider", isTrigger=True, size=[CELL, 0.3, 0.3], center=[0, 0.9, 0]),
                                   comp("lasertrigger")], [
        node("Core", [comp("MeshRenderer", mesh="box", material="Materials/laser", color=[1, 1, 1, 1],
                           castShadows=False)], position=[0, 0.9, 0], scale=[CELL, 0.07, 0.07]),
        node("Glow", [comp("MeshRenderer", mesh="box", material="Materials/laserglow", color=[1, 1, 1, 1],
                           castShadows=False)], position=[0, 0.9, 0], scale=[CELL, 0.26, 0.26]),
    ])}


ZONE_SIZE = [4, 2, 2]


def standoff():
    """A stand-off zone of 4 x 2 centred on its pixel, marked on the floor by
    a cyan fill inside a two-tone frame: a dark outer edge that shows on light
    floors and a bright inner edge that shows on dark ones. Unlit, so neither
    the sun's angle nor a shadow dims it."""
    w, d = ZONE_SIZE[0], ZONE_SIZE[2]

    def mark(name, colour, position, scale):
        return node(name, [comp("MeshRenderer", mesh="box", material="Materials/marker", color=colour,
                                castShadows=False, receiveShadows=False)],
                    position=[round(v, 3) for v in position], scale=[round(v, 3) for v in scale])

    def frame(prefix, colour, inset, width, y):
        # Four strips whose outer edges lie `inset` inside the zone's edges.
        x0, z0 = w / 2 - inset - width / 2, d / 2 - inset - width / 2
        long_, short = w - 2 * inset, d - 2 * inset - 2 * width
        return [mark(prefix + "Near", colour, [0, y, -z0], [long_, 0.01, width]),
                mark(prefix + "Far", colour, [0, y, z0], [long_, 0.01, width]),
                mark(prefix + "Left", colour, [-x0, y, 0], [width, 0.01, short]),
                mark(prefix + "Right", colour, [x0, y, 0], [width, 0.01, short])]

    marks = [mark("Band", ZONE_FILL, [0, 0.015, 0], [w, 0.01, d])]
    marks += frame("Edge", ZONE_EDGE_DARK, 0, 0.14, 0.02)
    marks += frame("Rim", ZONE_EDGE_LIGHT, 0.14, 0.12, 0.02)
    return {"root": node("StandOffZone", [comp("BoxCollider", isTrigger=True, size=ZONE_SIZE, center=[0, 1, 0]),
                                          comp("area")], marks, layer="Default")}


ZONE_FILL = [0.20, 0.70, 1.0, 0.40]
ZONE_EDGE_DARK = [0.03, 0.12, 0.30, 1]
ZONE_EDGE_LIGHT = [0.55, 0.95, 1.0, 1]


def hero_start():
    """Where the hero begins: a pale ring on the floor."""
    return {"root": node("HeroStart", [comp("HeroStart")], [
        node("Ring", [comp("MeshRenderer", mesh="cylinder", color=[1, 1, 1, 0.35], castShadows=False)],
             position=[0, 0.012, 0], scale=[1.4, 0.01, 1.4]),
    ])}


TEMPLATES = {
    "pieces/wall.json": wall,
    "pieces/cover.json": cover,
    "pieces/crate.json": crate,
    "pieces/laser.json": laser,
    "pieces/standoff.json": standoff,
    "pieces/hero_start.json": hero_start,
}
