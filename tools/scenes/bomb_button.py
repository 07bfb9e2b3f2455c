"""The round bomb button of the game canvas (bottom right, above the gun
screen button and below the shoot button), for make_scenes.py.

Two direct children of the menu canvas: the button, pinned to the canvas's
bottom edge so whatever keeps the bottom buttons clear of the ad banner moves
it up with them, and the small control object that shows and hides it (it
must stay active to do so). `lift` raises the button by that many reference
units.
"""
from ui import comp, image, node, rect

SIZE = 190
POS = (-140, 420)  # from the bottom-right corner, reference units


def bomb_button(lift=0):
    icon = [
        image("Shell", "circle", size=(104, 104), pos=(-6, -10), color=[0.10, 0.10, 0.12, 1]),
        image("Shine", "circle", size=(26, 26), pos=(-30, 12), color=[1, 1, 1, 0.35]),
        image("Cap", "rounded", size=(34, 26), pos=(28, 40), color=[0.45, 0.45, 0.50, 1]),
        image("Spark", "circle", size=(34, 34), pos=(44, 60), color=[1.0, 0.78, 0.15, 1]),
    ]
    button = node("BombButton", [rect((SIZE, SIZE), (POS[0], POS[1] + lift), (1.0, 0.0), (0.5, 0.5)),
                                 comp("Image", sprite="circle", color=[1.0, 0.55, 0.12, 0.95]),
                                 comp("Button", target={"ref": "bombControl"}, component="BombButton",
                                      operation="Throw")], icon, id="bombButton")
    control = node("BombControl", [rect((10, 10), (0, 0)), comp("BombButton", button={"ref": "bombButton"})],
                   id="bombControl")
    return [control, button]
