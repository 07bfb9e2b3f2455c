"""The cells of a level: which are floor, which carry a wall piece of the
colour map, which are solid mass, and the rectangles that build them.

A cell is 0.5 x 0.5 world units; cell (i, j) is centred on world
(0.5 i, 0, 0.5 j), the colour map's convention, and covers 0.25 either way.
A rectangle (x0, z0, x1, z1) in world units covers the cells i from px(x0) to
px(x1) - 1 and j from px(z0) to px(z1) - 1.

A level's floor is the union of its rooms. A room that reaches the map's
bottom row runs on behind the start to the back of the field, one that
reaches the top row on past the exit to its front, so the follow camera and
the finish run always have floor under them. Everything else of the field is
solid: the solid cells next to the floor are the map's wall pieces (merged
walls with a cap), the rest is mass, a few large blocks of the template just
below the walls' caps, so a level reads as rooms cut out of a block.
"""
import math


def px(v):
    return int(math.floor(v * 2 + 0.5))


def cells(rect):
    x0, z0, x1, z1 = rect
    return {(i, j) for i in range(px(x0), px(x1)) for j in range(px(z0), px(z1))}


class Field:
    """The cells of one level. `cols` x `rows` is the colour map; the field
    reaches `margin` cells beyond the map at the sides, and from `back` to
    `front` (world z) along the level."""

    def __init__(self, rooms, walls, left, right, back, front, rows):
        self.cols, self.rows = px(right) + 1, rows
        self.i0, self.i1 = min(0, px(left)) - 2, self.cols + 2
        self.j0, self.j1 = px(back) - 1, px(front) + 1
        floor = set()
        for r in rooms:
            floor |= cells(r)
        for i in range(self.i0, self.i1):
            if (i, 0) in floor:
                floor |= {(i, j) for j in range(self.j0 + 1, 0)}
            if (i, rows - 1) in floor:
                floor |= {(i, j) for j in range(rows, self.j1 - 1)}
        for w in walls:
            floor -= cells(w)
        self.floor = floor
        self.walls = set()   # solid cells of the map next to the floor: wall pieces
        self.mass = set()    # every other solid cell of the field
        for i in range(self.i0, self.i1):
            for j in range(self.j0, self.j1):
                if (i, j) in floor:
                    continue
                edge = any((i + di, j + dj) in floor for di in (-1, 0, 1) for dj in (-1, 0, 1))
                if edge and 0 <= i < self.cols and 0 <= j < rows:
                    self.walls.add((i, j))
                else:
                    self.mass.add((i, j))

    def in_map(self, c):
        return 0 <= c[0] < self.cols and 0 <= c[1] < self.rows


def rectangles(cellset):
    """Covers a set of cells with few non-overlapping rectangles of cells
    (i0, j0, i1, j1), i1 and j1 exclusive: runs along i, stacked along j while
    the run below has the same extent. Deterministic."""
    todo = set(cellset)
    out = []
    for j in sorted({c[1] for c in todo}):
        for i in sorted(c[0] for c in todo if c[1] == j):
            if (i, j) not in todo:
                continue
            i1 = i
            while (i1, j) in todo:
                i1 += 1
            j1 = j + 1
            while all((k, j1) in todo for k in range(i, i1)):
                j1 += 1
            for k in range(i, i1):
                for m in range(j, j1):
                    todo.discard((k, m))
            out.append((i, j, i1, j1))
    return out


def world_box(r):
    """A rectangle of cells as (centre x, centre z, size x, size z) in world units."""
    i0, j0, i1, j1 = r
    x0, x1 = 0.5 * i0 - 0.25, 0.5 * i1 - 0.25
    z0, z1 = 0.5 * j0 - 0.25, 0.5 * j1 - 0.25
    return (x0 + x1) / 2, (z0 + z1) / 2, x1 - x0, z1 - z0


def checker(floor, tile=4):
    """The floor cells of the light squares of a checker of `tile` cells."""
    return {c for c in floor if ((c[0] // tile) + (c[1] // tile)) % 2 == 0}
