"""The colour legend of the colour maps (documented in docs/levels.md).

Channels are multiples of 51, so every value reads back from the PNG as an
exact float (k / 255 is 0, 0.2, 0.4, 0.6, 0.8 or 1) and the generator's exact
table match finds it.
"""

LEGEND = {
    # key: (rgb, template placed on the pixel or None, what it is)
    "wall": ((0, 0, 0), "pieces/wall", "wall, 2.5 high"),
    "cover": ((0, 0, 255), "pieces/cover", "low cover, waist high"),
    "crate": ((153, 102, 51), "pieces/crate", "wooden crate, 1.4 high"),
    "laser": ((255, 0, 0), "pieces/laser", "laser fence cell at knee height"),
    "zone": ((0, 255, 255), "pieces/standoff", "stand-off zone, 4 x 2 centred on the pixel"),
    "door": ((102, 51, 0), "props/door", "door (opens for the hero), 3 wide with wing walls"),
    "button": ((255, 153, 0), "props/floor_button", "floor button with its barrier and vault ahead"),
    "barrel": ((153, 51, 0), "props/barrel", "barrel that bursts when shot"),
    "spinner": ((153, 0, 255), "props/spinner", "spinner: a pylon turning two laser arms"),
    "follower": ((0, 153, 255), None, "follower (placed in the template by the designer)"),
    "exit": ((0, 255, 0), "pieces/exit", "the exit gate, centred on the pixel"),
    "hero": ((255, 255, 255), "pieces/hero_start", "hero start"),
    "money": ((255, 0, 255), None, "money pickup (the next child of the money parent)"),
    "guard": ((255, 255, 0), None, "guard (the next guard container is moved there)"),
    "special": ((102, 102, 102), None, "special enemy (the next special enemy is moved there)"),
}


def rgba(key):
    r, g, b = LEGEND[key][0]
    return (r, g, b, 255)


def color(key):
    """The legend colour as the generator's float colour."""
    return [round(v / 255, 6) for v in rgba(key)]
