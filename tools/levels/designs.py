"""The 51 levels, each a short description (see words.py for the words):
the first row of the cycle in levels_intro.py, the rest in levels_later.py.
author.py turns each into a colour map and a template."""
from levels_intro import LEVELS as INTRO
from levels_later import LEVELS as LATER
from words import G  # noqa: F401  (the user map's guards)

LEVELS = {**INTRO, **LATER}
