"""The words the level descriptions are written in (levels_intro.py,
levels_later.py): a level (D) with its rooms, walls, low cover and crates as
rectangles in world units (x across the level, z up it from the hero's start
to the exit at z = 39.5), its guards (G) with their kinds and patrol routes,
special enemies (S), hazards, props, followers, coins and money piles; and
small helpers that draw the usual shapes. A rectangle (x0, z0, x1, z1) covers
the cells whose centres lie in [x0, x1) x [z0, z1); a cell is 0.5 wide, so the
floor of a room reaches a quarter cell short of its right and top edges.

Routes: "still" (stands), "xN" / "zN" (back and forth N either way across /
along the level), "loopN" (a square of half side N), "diagN", or a list of
(dx, dz) offsets from the guard's place.
"""


class G:
    def __init__(self, x, z, kind="normal", route="still", facing=180):
        self.x, self.z, self.kind, self.route, self.facing = x, z, kind, route, facing

    def route_points(self):
        r = self.route
        if isinstance(r, list):
            return r
        if r == "still":
            return [(0, -0.5), (0, 0.5)]
        n = float(r.lstrip("xzlopdiag"))
        if r.startswith("x"):
            return [(-n, 0), (n, 0)]
        if r.startswith("z"):
            return [(0, -n), (0, n)]
        if r.startswith("loop"):
            return [(-n, -n), (n, -n), (n, n), (-n, n)]
        if r.startswith("diag"):
            return [(-n, -n), (n, n)]
        raise ValueError(r)


class S:
    """A special enemy candidate: where it stands, its patrol loop and its
    flee points (level positions; the template keeps them relative)."""
    def __init__(self, x, z, loop, flee):
        self.x, self.z, self.loop, self.flee = x, z, list(loop), list(flee)


class D:
    """A level. Rectangles are (x0, z0, x1, z1) in world units. `rooms` are
    the floor (the rest of the field is solid; a room reaching z = 0 runs on
    behind the start, one reaching z = 46 on past the exit); `walls` are cut
    out of the rooms. The field spans x from `bounds[0]` to `bounds[1]`."""
    def __init__(self, idea, rooms=None, walls=(), cover=(), crates=(), guards=(), lasers=(), zones=(), props=(),
                 coins=(), piles=(), specials=(), followers=(), bounds=(0.0, 20.0), start=(10.0, 3.0), exit_x=10.0):
        self.idea = idea
        self.left, self.right = bounds
        self.rooms = list(rooms) if rooms else [(self.left + 0.5, 0.0, self.right, 46.0)]
        self.walls, self.cover, self.crates = list(walls), list(cover), list(crates)
        self.guards, self.lasers, self.zones, self.props = list(guards), list(lasers), list(zones), list(props)
        # Without coins of its own a level gets a trail up one lane, which the
        # author tool moves off walls and props.
        self.auto_coins = not coins
        self.coins = list(coins) or trail(idea)
        self.piles, self.specials = list(piles), list(specials)
        self.followers = list(followers)
        self.start, self.exit_x = start, exit_x


# ---- layout words -----------------------------------------------------------------

def hall(x0, x1, z0=0.0, z1=46.0):
    """A room from x0 to x1 (by default the whole length of the level)."""
    return (x0, z0, x1, z1)


def band(z, gaps, t=1.0):
    """A wall across the whole field at z, open at the (centre, width) gaps."""
    out, x = [], 0.0
    for c, w in sorted(gaps):
        if c - w / 2 > x:
            out.append((x, z, c - w / 2, z + t))
        x = c + w / 2
    if x < 20:
        out.append((x, z, 20.0, z + t))
    return out


def seg(x0, z0, x1, z1):
    return [(min(x0, x1), min(z0, z1), max(x0, x1), max(z0, z1))]


def post(x, z, s=1.0):
    return [(x - s / 2, z - s / 2, x + s / 2, z + s / 2)]


def line(x0, x1, z, t=0.5):
    """A row of low cover (or crates) across x0..x1 at z."""
    return [(x0, z, x1, z + t)]


def grid_posts(xs, zs, s=1.0):
    return [p for x in xs for z in zs for p in post(x, z, s)]


def trail(seed_text):
    """A default coin trail up the middle lanes, different per level idea."""
    h = sum(ord(c) for c in seed_text)
    lanes = [3.0, 7.0, 13.0, 17.0]
    lane = lanes[h % 4]
    return [(lane + ((k * 7 + h) % 3 - 1) * 0.5, 10.0 + 4.5 * k) for k in range(6)]


def cat(*parts):
    out = []
    for p in parts:
        out += p
    return out


