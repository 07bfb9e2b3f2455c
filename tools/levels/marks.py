"""Marks on a level's overhead picture (the gallery's): a ring where each
guard, special enemy and follower starts, in its own colour, and its patrol
route as a thin line, so the contact sheet shows at a glance who stands where
(the figures themselves are a few pixels across at that scale).

The picture is the overhead view of app/Overhead.cpp: an orthographic camera
over the middle of the level's floor, +z up the picture, at least z from -1.5
to 47.5 in view and the whole floor's width.
"""
import json
import math
import os

from png import read_png, write_png

COLORS = {"Enemynormal": (235, 45, 40), "Enemyrunner": (255, 150, 0), "Boss": (175, 70, 235),
          "Follower": (40, 205, 235)}


def _view(template, width, height):
    floor = next(c for c in template["root"]["children"] if c["name"] == "Floor")
    lo = floor["position"][0] - floor["scale"][0] / 2
    hi = floor["position"][0] + floor["scale"][0] / 2
    size = max(24.5, 0.5 * (hi - lo) / (width / height))
    scale = (height / 2) / size
    cx, cz = (lo + hi) / 2, 23.0
    return lambda x, z: (width / 2 + (x - cx) * scale, height / 2 - (z - cz) * scale), scale


def _figures(template):
    """(kind, (x, z), [route points]) of every guard, special enemy and follower."""
    agents = next(c for c in template["root"]["children"] if c["name"] == "AllAgents")
    out = []
    for group in agents.get("children", []):
        for box in group.get("children", []):
            x, z = box["position"][0], box["position"][2]
            if box.get("template") == "characters/follower":
                out.append(("Follower", (x, z), []))
                continue
            figure = box["children"][0]["name"]
            points = next((c for c in box["children"] if c["name"] == "Waypoints"), {"children": []})
            route = [(x + p["position"][0], z + p["position"][2]) for p in points.get("children", [])]
            out.append((figure, (x, z), route))
    return out


def mark(picture, template_path):
    width, height, rows = read_png(picture)
    pixels = [bytearray(r) for r in rows]
    with open(template_path, encoding="utf-8") as f:
        template = json.load(f)
    to_pixel, scale = _view(template, width, height)

    def put(px, py, color):
        if 0 <= px < width and 0 <= py < height:
            pixels[py][4 * px:4 * px + 3] = bytes(color)

    def line(a, b, color):
        (x0, y0), (x1, y1) = to_pixel(*a), to_pixel(*b)
        steps = int(max(abs(x1 - x0), abs(y1 - y0))) + 1
        for k in range(steps + 1):
            if k % 4 < 2:  # dashed, so the route does not hide the floor
                t = k / steps
                put(int(round(x0 + (x1 - x0) * t)), int(round(y0 + (y1 - y0) * t)), color)

    for kind, at, route in _figures(template):
        color = COLORS.get(kind, COLORS["Enemynormal"])
        loop = route + route[:1] if len(route) > 2 else route
        for a, b in zip(loop, loop[1:]):
            line(a, b, color)
        cx, cy = to_pixel(*at)
        r = 0.9 * scale
        for k in range(int(2 * math.pi * r) * 2):
            t = k / (2 * r)
            for d in (0.0, 1.0):
                put(int(round(cx + (r - d) * math.cos(t))), int(round(cy + (r - d) * math.sin(t))), color)
    write_png(picture, width, height, lambda x, y: bytes(pixels[height - 1 - y][4 * x:4 * x + 4]))


if __name__ == "__main__":
    import sys
    mark(sys.argv[1], sys.argv[2] if len(sys.argv) > 2 else os.path.join("assets", "levels", "0.json"))
