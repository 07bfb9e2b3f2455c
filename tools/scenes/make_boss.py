"""The parts of the boss arena its description (tools/levels/levels_later.py)
does not say: a special enemy candidate (its figure, patrol loop and flee
points in its container) and the red square painted round the boss's ground.
"""
from ui import comp, node, ref

MARK_COLOR = [0.78, 0.16, 0.14, 1]

def candidate(index, at, loop, flee):
    x, z = at
    way_ids = [f"boss{index}waypoint{k}" for k in range(len(loop))]
    run_ids = [f"boss{index}runpoint{k}" for k in range(len(flee))]
    # The points sit in the container, beside the figure, in level space relative to it.
    waypoints = node("Waypoints", [], [node(f"Waypoint{k}", id=i, position=[round(px - x, 2), 0, round(pz - z, 2)])
                                       for k, (i, (px, pz)) in enumerate(zip(way_ids, loop))])
    runpoints = node("Runpoints", [], [node(f"Runpoint{k}", id=i, position=[round(p[0] - x, 2), 0, round(p[2] - z, 2)])
                                       for k, (i, p) in enumerate(zip(run_ids, flee))])
    figure = {"name": "Boss", "template": "characters/specialenemy", "rotation": [0, 180, 0],
              "set": [{"child": "", "component": "specialenemy", "field": "waypoints", "value": [ref(i) for i in way_ids]},
                      {"child": "", "component": "specialenemy", "field": "runpoints", "value": [ref(i) for i in run_ids]}]}
    return node(f"Special{index}", [], [figure, waypoints, runpoints], position=[x, 0, z])


def markings():
    """A red square painted on the hall floor around the boss's ground."""
    x0, x1, z0, z1 = 2.0, 18.0, 26.0, 37.0
    t = 0.25
    strips = [((x0 + x1) / 2, z0, x1 - x0, t), ((x0 + x1) / 2, z1, x1 - x0, t),
              (x0, (z0 + z1) / 2, t, z1 - z0), (x1, (z0 + z1) / 2, t, z1 - z0)]
    return node("ArenaMarkings", [], [
        node(f"Strip{k}", [comp("MeshRenderer", mesh="box", color=MARK_COLOR, castShadows=False)],
             position=[x, 0.01, z], scale=[w, 0.02, d]) for k, (x, z, w, d) in enumerate(strips)])
