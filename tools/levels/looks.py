"""The colours a level is drawn in.

The walls take their material from the level number when the level starts
(the `wall` component's rule: navy, cherry, green, blue by what divides the
slot, red in the boss arena, grey in the bonus range, the template's own
white in slot 0). A template always plays at the same slot of the 73-slot
cycle, so its wall material is known here and its floor is chosen to read
well under it: warm sand under the dark navy, pale stone under cherry, light
beige under green, cream under blue, ochre under the range's grey; the boss
arena (grey walls too) gets a cool blue slate floor, against which the boss's
crimson and gold stand out. Each level shifts its floor a little from the others of its
family so that neighbours in the cycle do not look alike.
"""
import zlib

# The mass around the rooms: the walls' material a shade darker.
MASS_SHADE = [0.64, 0.64, 0.64, 1]
USER_FLOOR = [0.78, 0.74, 0.66, 1]

# The lit floor shows about a third lighter than these.
FLOORS = {
    "Materials/wall": (0.50, 0.46, 0.40),
    "Materials/laciverttext": (0.62, 0.55, 0.42),
    "Materials/kiraztext": (0.56, 0.56, 0.54),
    "Materials/yesiltext": (0.60, 0.53, 0.42),
    "Materials/mavitext": (0.62, 0.58, 0.49),
    "Materials/graytext": (0.58, 0.47, 0.30),
}
ARENA_FLOOR = (0.30, 0.37, 0.48)


def wall_material(address):
    """The material the level's walls show at the template's own slot."""
    if address == "bonus":
        return "Materials/graytext"
    n = 5 if address == "boss" else int(address)
    if address == "boss":
        # The arena's level object is "bosslevel", which the rule's "boss" does
        # not name: its walls follow the numbers, grey (blue where 3 divides).
        return "Materials/mavitext" if n % 3 == 0 else "Materials/graytext"
    if n == 0:
        return "Materials/wall"
    if n % 3 == 0:
        return "Materials/mavitext"
    if n % 5 == 0:
        return "Materials/graytext"
    if n % 4 == 0:
        return "Materials/yesiltext"
    return "Materials/kiraztext" if n % 2 == 0 else "Materials/laciverttext"


class Palette:
    def __init__(self, floor, tile):
        self.floor, self.tile = floor, tile


def palette(address):
    r, g, b = ARENA_FLOOR if address == "boss" else FLOORS[wall_material(address)]
    # A small, fixed shift per level: warmer or cooler, lighter or darker.
    h = zlib.crc32(address.encode())
    warm = ((h & 0xFF) / 255 - 0.5) * 0.06
    light = (((h >> 8) & 0xFF) / 255 - 0.5) * 0.05
    base = [min(1.0, max(0.0, v + light)) for v in (r + warm, g, b - warm)]
    floor = [round(v, 3) for v in base] + [1]
    # The checker's light squares: a step lighter, so the floor shows its scale and the motion over it.
    tile = [round(min(1.0, v * 1.07 + 0.02), 3) for v in base] + [1]
    return Palette(floor, tile)
