#!/usr/bin/env python3
"""Writes the loading scene and the game scene into assets/scenes/.

Run from anywhere: python3 tools/scenes/make_scenes.py
The generated JSON is committed; the build never runs this.
"""
import json
import os

from bomb_button import bomb_button
from ui import (ACCENT, BLUE, DARK, GREEN, RED, WHITE, button, canvas, comp, image, node, panel, rect, ref,
                text)

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
HERO_START = [10, 0, 3]


def write(relative, doc):
    path = os.path.join(ROOT, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(doc, f, ensure_ascii=False, indent=1)
        f.write("\n")


def write_clip(relative, clip):
    """A clip with one key per line, as hand-written clips read."""
    bones = ",\n".join('  %s: {\n%s\n  }' % (json.dumps(bone), ",\n".join(
        '   %s: [%s]' % (json.dumps(channel), ", ".join(json.dumps(k) for k in keys))
        for channel, keys in curves.items())) for bone, curves in clip["bones"].items())
    text = '{\n "duration": %s,\n "loop": %s,\n "bones": {\n%s\n }\n}\n' % (
        json.dumps(clip["duration"]), json.dumps(clip["loop"]), bones)
    json.loads(text)
    with open(os.path.join(ROOT, relative), "w", encoding="utf-8") as f:
        f.write(text)


def camera(name, id, position, rotation, active=None, listener=False, extra=None):
    comps = [comp("Camera", fieldOfView=60, nearClip=0.3, farClip=300, backgroundColor=[0.55, 0.78, 0.95, 1])]
    if listener:
        comps.append(comp("AudioListener"))
    return node(name, comps + (extra or []), id=id, position=position, rotation=rotation, active=active)


def sun():
    return node("Sun", [comp("Light", intensity=1.0, shadows=True, ambientColor=[0.45, 0.48, 0.55, 1])],
                rotation=[50, -30, 0])


# ---------------------------------------------------------------- loading scene

def loading_error_text():
    # Shown by LevelProgressbar when the game scene cannot be loaded.
    return text("Error", "", size=(1000, 200), pos=(0, -400), font=48, color=RED, id="sceneError", active=False)


def loading_scene():
    bar = node("ProgressBar", [rect((800, 60), (0, -200)),
                               comp("Slider", minValue=0, maxValue=1, value=0, color=[1, 1, 1, 0.25],
                                    fillColor=ACCENT),
                               comp("LevelProgressbar", progressbar=ref("bar"), errorText=ref("sceneError"))],
               id="bar")
    ui = canvas("LoadingCanvas", [
        image("Background", "white", color=[0.10, 0.13, 0.20, 1], stretch=(0, 0, 0, 0)),
        text("Title", "SIGHTLINE", size=(1000, 220), pos=(0, 200), font=150, kind="TextMeshProUGUI", bold=True,
             color=ACCENT),
        image("Eye", "circle", size=(90, 90), pos=(0, 30), color=WHITE),
        bar,
        loading_error_text(),
    ])
    return {"objects": [camera("LoadingCamera", "cam", [0, 10, -10], [30, 0, 0]), ui, node("EventSystem", [comp("EventSystem")])]}


# ---------------------------------------------------------------- game scene

# HUD texts lie over the 3D world, light floors included: a dark outline
# keeps them readable everywhere (font units).
HUD_OUTLINE = 4
# Behind the HUD's rows, dark rounded bands: the texts read on any floor, and
# whatever of the world lies under them is plainly beneath the interface.
HUD_BACKING = [0.05, 0.07, 0.12, 0.55]


def hud():
    top = node("Display", [rect((1080, 300), (0, 0), (0.5, 1.0))], [
        image("Backing", "rounded", size=(1040, 140), pos=(0, -75), anchor=(0.5, 1.0), color=HUD_BACKING),
        # The money stack pulses the icon through "collect" for every coin taken.
        node("CoinIcon", template="ui/coin_icon", id="coinIcon"),
        node("Score", [rect((300, 100), (-250, -90), (0.5, 1.0)),
                       comp("Text", text="0", fontSize=64, color=WHITE, alignment="Left", outlineWidth=HUD_OUTLINE),
                       comp("Score")], id="score"),
        node("LevelText", [rect((500, 110), (0, -90), (0.5, 1.0))], [
            text("Label", "LEVEL 0", size=(500, 110), font=72, kind="TextMeshProUGUI", bold=True, outline=HUD_OUTLINE),
        ], id="levels"),
        node("EnemyCounter", [rect((260, 100), (380, -90), (0.5, 1.0))], [
            image("Icon", "circle", size=(60, 60), pos=(-80, 0), color=RED),
            text("Count", "0", size=(140, 100), pos=(40, 0), font=64, align="Left", id="enemycount",
                 outline=HUD_OUTLINE),
            text("AllClear", "✓", size=(120, 100), pos=(40, 0), font=72, color=GREEN, id="enemycountokey",
                 active=False),
        ]),
    ], id="display")
    hp = node("HPBar", [rect((420, 44), (0, -190), (0.5, 1.0)),
                        comp("Slider", minValue=0, maxValue=0.9, value=0.9, color=[0, 0, 0, 0.45], fillColor=GREEN)],
              [image("Heart", "circle", size=(40, 40), pos=(-240, 0), color=RED),
               text("Value", "8", size=(120, 60), pos=(270, 0), font=44, outline=HUD_OUTLINE)], id="hpbar",
              active=False)
    bottom = node("Display2", [rect((1080, 120), (0, -300), (0.5, 1.0))], [
        image("Backing", "rounded", size=(640, 116), color=HUD_BACKING),
        # Narrow enough to keep clear of the pause button at the right; a long
        # translation wraps onto a second line instead.
        # Once the last enemy falls, GoalLine points the player to the exit.
        text("Goal", "KILL ALL ENEMIES", size=(620, 110), font=54, key="killalenemies", kind="TextMeshProUGUI",
             bold=True, outline=HUD_OUTLINE, extra=[comp("GoalLine")]),
    ], id="display2")
    shoot = button("ShootButton", "TAP", "menu", "taptoshoot", size=(220, 220), pos=(-150, -200),
                   anchor=(1.0, 0.5), key="tap", id="shootbutton", sprite="circle", color=RED)
    return canvas("HUDCanvas", [top, hp, bottom, shoot], order=0)


def hero():
    # The hero's own structure (mover, trigger box, animator, muzzle, catalogue,
    # models) lives in its template; the scene places it at the start.
    return node("Player", template="characters/hero", id="hero", position=HERO_START)


def hub():
    sounds = [node(f"sound{i}", [comp("AudioSource", clip=c)], id=f"sound{i}")
              for i, c in enumerate(["coin", "axe_swing", "hit", "hurt", "shot"])]
    music = [node("music1", [comp("AudioSource", clip="music1", loop=True, outputGroup="Music",
                                  ignoreTimeScale=True)], id="music1"),
             node("music2", [comp("AudioSource", clip="music2", loop=True, outputGroup="Music",
                                  ignoreTimeScale=True)], id="music2")]
    joystick = canvas("JoystickCanvas", [
        node("FloatingJoystick", [rect(stretch=(0, 0, 0, 0)), comp("FloatingJoystick", radius=150)],
             id="joystick"),
    ], order=1, id="joystickCanvas")
    counter3d = node("EnemyCounterFrame", [comp("MeshRenderer", mesh="box", color=[0.1, 0.1, 0.12, 0.8])], [
        node("EnemyCount3D", [comp("TextMeshPro", text="0", fontSize=8, bold=True, color=WHITE)], id="counter3d",
             position=[0, 0, -0.6]),
    ], position=[HERO_START[0], 4, 38], scale=[2, 1.4, 0.2], id="counter3dFrame")
    fields = dict(
        characterselectscreenbuttons=ref("heroButtons"), gunselectscreenbuttons=ref("gunButtons"),
        itembuttons=ref("itemOffers"), finishitembuttons=ref("finishGunOffer"), characterbuttons=ref("heroOffers"), Goldanimobject=ref("coinIcon"),
        joystickcanvasfloatingjoystick=ref("joystickCanvas"), variableJoystick=ref("joystick"),
        sound0=ref("sound0"), sound1=ref("sound1"), sound2=ref("sound2"), sound3=ref("sound3"),
        sound4=ref("sound4"), music1=ref("music1"), music2=ref("music2"), levels=ref("levels"),
        slider=ref("hpbar"), enemycount=ref("enemycount"), enemycountokey=ref("enemycountokey"),
        enemycounttextholder=ref("counter3d"), texttransform3d=ref("counter3dFrame"), shootbutton=ref("shootbutton"),
        Player=ref("hero"), Display=ref("display"), Display2=ref("display2"))
    # One copy per pool suits the hit rules, which park the front copy of the
    # ring on every hit; the special enemies fire volleys of three.
    pools = comp("Objectpool",
                 playerpools=[dict(playerobjectPrefab="projectiles/herobullet", playerpoolSize=1),
                              dict(playerobjectPrefab="projectiles/herobomb", playerpoolSize=1)],
                 enemypools=[dict(enemyobjectPrefab="projectiles/guardbullet", enemypoolSize=1)],
                 specialenemypools=[dict(specialenemyobjectPrefab="projectiles/specialbullet",
                                         specialenemypoolSize=3)])
    return node("FixedObjects", [comp("FixedObjects", **fields), pools, comp("spawnbullet", objectPool=ref("hub"))],
                # The HUD comes first: its texts take their language on the first frame,
                # before the hero's first frame hides the shoot button.
                [hud(), joystick, hero(), counter3d, node("Sounds", [], sounds + music)], id="hub")


def pause_screen():
    return panel("PauseScreen", [
        text("Title", "Game Paused", size=(900, 140), pos=(0, 560), font=84, key="pause", kind="TextMeshProUGUI",
             bold=True),
        button("Resume", "Resume Game", "menu", "ResumeGame", size=WIDE_BUTTON, pos=(0, 320), key="resumebutton",
               one_line=True),
        button("Restart", "Restart Game", "menu", "RestartGame", size=WIDE_BUTTON, pos=(0, 130),
               key="restartbutton", color=BLUE, one_line=True),
        # Pictures, not words: a speaker and a note, struck through when off.
        button("SoundSwitch", None, "menu", "soundonoff", size=(170, 170), pos=(-130, -80), sprite="speaker",
               color=WHITE, id="soundSwitch"),
        button("MusicSwitch", None, "menu", "musiconoff", size=(170, 170), pos=(130, -80), sprite="note",
               color=WHITE, id="musicSwitch"),
        button("CreditsButton", "Credits", "menu", "Credits", size=(420, 120), pos=(-230, -340),
               key="creditsbutton", color=[0.35, 0.38, 0.45, 1], font=48),
        button("PrivacyButton", "Privacy Policy", "menu", "Privacy", size=(420, 120), pos=(230, -340),
               key="privacybutton", color=[0.35, 0.38, 0.45, 1], font=44),
        button("QuitButton", "Quit Game", "menu", "Quit", pos=(0, -560), key="quitgamebutton", color=RED,
               id="pausequit"),
    ], id="pauseScreen", active=False)


# The panels' main buttons: wide enough for the longest of the six languages on
# one line (Russian "Следующий уровень", "Перезапустить игру"); a longer text
# shrinks rather than wraps.
WIDE_BUTTON = (760, 150)


def long_text_panel(name, key, close_op, id):
    # The body starts below the close button's row, so the button never covers its first lines;
    # the panel starts below the HUD's top row, which it would otherwise cut in half.
    return panel(name, [
        # A margin of 50 units keeps the lines off the panel's edges.
        text("Body", "", size=(900, 1300), pos=(0, -100), font=40, align="TopLeft", key=key, kind="Text"),
        close_button(close_op),
    ], id=id, active=False, margin=(40, 140, 40, 220))


def close_button(operation):
    """The red X in a panel's top right corner (130 units square, 90 from the edges)."""
    return button("Close", "X", "menu", operation, size=(130, 130), pos=(-90, -90), anchor=(1.0, 1.0), color=RED)


HEROES = [("Casual man", 0), ("Worker man (LVL 5)", 5), ("Agent man (LVL 10)", 10), ("Suit man (LVL 15)", 15),
          ("Wizard man (LVL 20)", 20), ("Walk man (LVL 25)", 25), ("Runnerman (LVL 30)", 30),
          ("Cap man (LVL 35)", 35), ("Hyper man (LVL 40)", 40), ("Luckyman (LVL 45)", 45),
          ("Mask man (LVL 50)", 50)]
GUNS = [("Casual Gun", 0), ("Laser Gun (LVL 3)", 3), ("Shoot Gun (LVL 6)", 6), ("Rifle Gun (LVL 9)", 9),
        ("Hyper Gun (LVL 12)", 12), ("Blaster Gun (LVL 19)", 19), ("Ray Gun (LVL 23)", 23),
        ("Bullet Gun (LVL 26)", 26), ("Super Gun (LVL 29)", 29), ("Pistol Gun (LVL 36)", 36)]
ROW = 104  # pitch of the screens' rows, reference units


def catalogue_button(index, tape, hub_op, size, pos, caption, icon, name_font):
    """A catalogue button named by its index: child 0 the name, 4 the price.

    The name and the price are drawn by buttoncontrol from the catalogue; the
    generator writes them too so the file reads as the screen looks.
    """
    w, h = size
    name, level = caption
    icon_size = h - 12
    name_left, name_right = -w / 2 + icon_size + 30, w / 2 - 320
    kids = [
        text("Name", name, size=(name_right - name_left, h - 10), pos=((name_left + name_right) / 2, 0),
             font=name_font, align="Left", kind="TextMeshProUGUI", bold=True),
        image("Icon", icon, size=(icon_size, icon_size), pos=(-w / 2 + 8 + icon_size / 2, 0), color=WHITE),
        text("Level", "LVL %d" % level, size=(100, h - 10), pos=(w / 2 - 265, 0), font=30,
             color=[0.75, 0.80, 0.90, 1]),
        image("Coin", "coin", size=(48, 48), pos=(w / 2 - 185, 0)),
        text("Price", "Unlock" if index == 0 else "", size=(145, h - 10), pos=(w / 2 - 82, 0), font=38,
             align="Left", kind="TextMeshProUGUI", bold=True, color=ACCENT),
    ]
    return node(str(index), [rect(size, pos), comp("Image", sprite="rounded", color=[0.22, 0.26, 0.36, 1]),
                             comp("Button", target=ref("hub"), component="FixedObjects", operation=hub_op),
                             comp("buttoncontrol", tape=tape)], kids)


def pictures(atlas):
    """The sprites of a picture atlas written by tools/portraits, in catalogue
    order: "ui/heroes" holds the heroes, "ui/guns" the guns."""
    with open(os.path.join(ROOT, atlas + ".json"), encoding="utf-8") as f:
        return ["%s:%s" % (atlas, name) for name in json.load(f)["sprites"]]


def catalogue_rows(entries, tape, hub_op, icons):
    """The rows of the hero or gun screen. buttoncontrol colours each row by
    its state (so the button's own grey for a row that cannot be pressed is
    switched off) and shows the check mark on the selected row."""
    top = (len(entries) - 1) * ROW / 2
    rows = []
    for i, e in enumerate(entries):
        b = catalogue_button(i, tape, hub_op, (940, ROW - 12), (0, top - i * ROW), e, icons[i], 42)
        b["components"][2]["fields"]["disabledColor"] = WHITE
        icon = ROW - 12 - 12
        b["children"].append(image("Mark", "circle", size=(40, 40), pos=(-940 / 2 + 8 + icon - 8, -icon / 2 + 10),
                                   color=GREEN, active=False, children=[
                                       text("Check", "✓", size=(40, 40), font=30, kind="TextMeshProUGUI", bold=True)]))
        rows.append(b)
    return rows


def selection_screen(name, title, title_key, close_op, container_id, id, rows):
    # The panel starts below the HUD's top row, so the money score stays in sight while buying.
    return panel(name, [
        # The title keeps clear of the close button in the corner, whatever its language.
        text("Title", title, size=(580, 130), pos=(0, 680), font=80, key=title_key, kind="TextMeshProUGUI",
             bold=True),
        node("Buttons", [rect((940, 1200), (0, -50))], rows, id=container_id),
        close_button(close_op),
    ], id=id, active=False, margin=(20, 140, 20, 220))


def offers(name, heading, entries, tape, hub_op, icons, pos, id, width=900):
    """The new-hero or new-gun offer: every entry at the same place, since the
    catalogue shows at most the one whose unlock level is the current level."""
    buttons = []
    for i, e in enumerate(entries):
        b = catalogue_button(i, tape, hub_op, (width, 130), (0, 0), e, icons[i], 38)
        b["components"][0] = rect((width, 130), (0, 0))
        b["components"][1] = comp("Image", sprite="rounded", color=[0.16, 0.55, 0.32, 0.95])
        b["children"][2] = text("Level", heading, size=(110, 120), pos=(width / 2 - 265, 0), font=28, bold=True,
                                kind="TextMeshProUGUI")
        buttons.append(b)
    return node(name, [rect((width, 130), pos)], buttons, id=id)


# The level picker: five 160-unit buttons a row (80 pixels on a 540-wide
# phone, a fingertip), scrolled by dragging; the window starts below the close
# button (which reaches 220 units down from the panel's top).
LEVEL_CELL, LEVEL_GAP, LEVEL_COLUMNS = 160, 24, 5


def level_grid():
    width = LEVEL_COLUMNS * LEVEL_CELL + (LEVEL_COLUMNS - 1) * LEVEL_GAP
    grid = node("Grid", [
        rect((width + 4, 0), (0, 0), anchor=(0.5, 1.0)),
        comp("GridLayoutGroup", cellSize=[LEVEL_CELL, LEVEL_CELL], spacing=[LEVEL_GAP, LEVEL_GAP],
             columns=LEVEL_COLUMNS, padding=[2, 12]),
        comp("levels", button="ui/level_button"),
    ], id="levelGrid")
    return node("Viewport", [rect((width + 4, 1120), (0, -100)), comp("ScrollRect", content=ref("levelGrid"))],
                [grid])


def menu_canvas():
    hint = node("DragText", [rect((1000, 400), (0, -360))], [
        text("Label", "DRAG TO MOVE !", size=(1000, 120), pos=(0, 80), font=70, key="drag1",
             kind="TextMeshProUGUI", bold=True, outline=3),
        image("Hand", "hand", size=(180, 180), pos=(0, -90), tag="drag"),
    ], id="dragtext")
    aim_hint = node("HintText", [rect((1000, 200), (0, 420)), comp("TextMeshProUGUI", text="", fontSize=58,
                                                                     color=WHITE, bold=True, outlineWidth=3)],
                    [image("Crosshair", "crosshair", size=(160, 160), pos=(0, -600), color=[0, 0, 0, 1])],
                    id="hinttext", active=False)
    game_over = panel("GameOverPanel", [
        text("Title", "Game Over", size=(900, 160), pos=(0, 200), font=96, key="gameover", kind="TextMeshProUGUI",
             bold=True, color=RED),
        button("TryAgain", "Try Again !", "menu", "RestartGame", size=WIDE_BUTTON, pos=(0, -120), key="tryagain",
               one_line=True),
    ], id="gameOverPanel", active=False, margin=(80, 560, 80, 560))
    level_panel = panel("LevelPanel", [
        # One line in every language ("Herzliche Glückwünsche !" would leave its "!" alone on the next).
        text("Title", "Congratulations !", size=(860, 160), pos=(0, 280), font=90, key="congratulations",
             kind="TextMeshProUGUI", bold=True, color=ACCENT, wrap=False),
        # The coin sits left of the score's first digit, the score reads on from it.
        image("Coin", "coin", size=(110, 110), pos=(-105, 60)),
        node("Score", [rect((320, 120), (135, 60)), comp("Text", text="0", fontSize=80, color=WHITE,
                                                          alignment="Left"),
                       comp("levelpanelscore", scoreTextLevelpanel=ref("levelPanelScore"))], id="levelPanelScore"),
        button("NextLevel", "Next Level", "menu", "Nextlevel", size=WIDE_BUTTON, pos=(0, -255), key="nextlevel",
               color=GREEN, one_line=True),
        # The new gun this level unlocks, drawn like the other offers, bought through the finish operation.
        offers("GunOffer", "NEW GUN", GUNS, "itembuttons", "itembuttonfinishgame", pictures("ui/guns"), (0, -100),
               "finishGunOffer", width=860),
    ], id="levelPanel", active=False, margin=(80, 470, 80, 470))
    finish = panel("GameCompletePanel", [
        text("Title", "Game Completed.\nCongratulations!\nFinal Score", size=(900, 420), pos=(0, 200), font=72,
             key="endgametext", kind="TextMeshProUGUI", bold=True),
        node("Score", [rect((400, 120), (0, -80)), comp("Text", text="0", fontSize=90, color=ACCENT),
                       comp("levelpanelscore", scoreTextLevelpanel=ref("finishScore"))], id="finishScore"),
        button("Restart", "Restart Game", "menu", "RestartGame", size=WIDE_BUTTON, pos=(0, -300),
               key="restartbutton", color=BLUE, one_line=True),
    ], id="finishPanel", active=False, margin=(80, 420, 80, 420))
    levels_panel = panel("Levels", [level_grid(), close_button("Levelsclose")], id="levelsPanel", active=False)
    children = [
        hint, aim_hint,
        button("PauseButton", "II", "menu", "PauseGame", size=(140, 140), pos=(-90, -230), anchor=(1.0, 1.0),
               color=[0, 0, 0, 0.45], font=64, id="pauseButton", active=False),
        button("HeroesButton", "Heroes", "menu", "Heroesselectbutton", size=(380, 130), pos=(220, 200),
               anchor=(0.0, 0.0), key="heroesbuttontext1", color=BLUE, font=46, pivot=(0.5, 0.5), id="heroesButton"),
        button("GunsButton", "Guns", "menu", "Gunsselectbutton", size=(380, 130), pos=(-220, 200),
               anchor=(1.0, 0.0), key="guns1", color=BLUE, font=46, pivot=(0.5, 0.5), id="gunsButton"),
        button("LevelButton", "Levels", "menu", "Levelsopen", size=(300, 120), pos=(0, 320), anchor=(0.5, 0.0),
               color=BLUE, font=50, pivot=(0.5, 0.5), id="levelButton", active=False),
        node("DisplayLevels", [rect((10, 10), (0, 0))], id="displaylevels"),
        *bomb_button(),
        pause_screen(), game_over, level_panel, finish,
        long_text_panel("Credits", "credits", "Creditskapat", "credits"),
        long_text_panel("Privacy", "privacy", "Privacykapat", "privacy"),
        # Under the screens, so an open screen covers the offers.
        offers("HeroOffers", "NEW HERO", HEROES, "charbuttons", "characterbutton", pictures("ui/heroes"), (0, 420),
               "heroOffers"),
        offers("ItemOffers", "NEW GUN", GUNS, "itembuttons", "itembutton", pictures("ui/guns"), (0, 270),
               "itemOffers"),
        levels_panel,
        selection_screen("CharacterSelectScreen", "HEROES", "heroestext", "Heroesselectbuttonclose", "heroButtons",
                         "heroScreen", catalogue_rows(HEROES, "char", "characterselectscreenbutton", pictures("ui/heroes"))),
        selection_screen("GunsSelectScreen", "GUNS", "guns2", "Gunsselectbuttonclose", "gunButtons", "gunScreen",
                         catalogue_rows(GUNS, "item", "gunselectscreenbutton", pictures("ui/guns"))),
    ]
    return canvas("MenuCanvas", children, order=2, id="menuCanvas")


def menu():
    fields = dict(Button=ref("soundSwitch"), Button2=ref("musicSwitch"), OnSprite="speaker", OffSprite="speakeroff",
                  musicOnSprite="note", musicOffSprite="noteoff", PauseScreen=ref("pauseScreen"),
                  PauseButton=ref("pauseButton"), gameOverPanel=ref("gameOverPanel"), LevelPanel=ref("levelPanel"),
                  finish=ref("finishPanel"), dragtext=ref("dragtext"), text=ref("hinttext"),
                  canvas=ref("menuCanvas"), scrool=ref("credits"), privacy=ref("privacy"),
                  pausequitbutton=ref("pausequit"), Levels=ref("levelsPanel"), Levelbutton=ref("levelButton"),
                  Heroesbutton=ref("heroesButton"), Characterselectscreen=ref("heroScreen"),
                  Gunsselectscreen=ref("gunScreen"), displaylevels=ref("displaylevels"),
                  heroOffers=ref("heroOffers"), itemOffers=ref("itemOffers"), Gunsbutton=ref("gunsButton"))
    return node("Menu", [comp("menu", **fields), comp("LevelManager")], [menu_canvas()], id="menu")


def camera_rig():
    # The follow itself sits at hero + (0, 14.3, -10.03) and looks at the hero's
    # feet; the authored start is lower and nearer (the first-frame offset the
    # camera glides back to while the hero is pulled backwards), so a portrait
    # screen shows the hero in its lower half with the level ahead above it.
    hx, _, hz = HERO_START
    start = [hx, 11.5, hz - 9]
    return node("CameraRig", [], [
        camera("MainCamera", "mainCam", start, [52, 0, 0], listener=True,
               extra=[comp("CameraController", player=ref("hero"), maincam=ref("mainCam"), zoomcam=ref("zoomCam"),
                           Actioncam=ref("actioncam"), target=ref("camTarget"),
                           targetfinish=ref("camTargetFinish"))]),
        camera("ZoomCamera", "zoomCam", [hx + 2, 3.2, hz - 4.5], [18, -12, 0], active=False),
        # Aim mode: over the hero's shoulder, looking up the level; the joystick pans it.
        node("Actioncam", id="actioncam", position=[hx + 0.8, 3.0, hz - 3.5], rotation=[12, 0, 0]),
        node("target", id="camTarget", position=[hx, 6, 44], rotation=[25, 180, 0]),
        # Finish view: in front of the hero, looking back at it while it dances.
        node("targetfinish", id="camTargetFinish", position=[hx, 3, hz + 7], rotation=[15, 180, 0]),
    ])


def loading_overlay():
    return canvas("LoadingCanvas", [
        image("Background", "white", color=[0.10, 0.13, 0.20, 1], stretch=(0, 0, 0, 0)),
        text("Title", "SIGHTLINE", size=(1000, 220), pos=(0, 200), font=150, kind="TextMeshProUGUI", bold=True,
             color=ACCENT),
        node("ProgressBar", [rect((800, 60), (0, -200)),
                             comp("Slider", minValue=0, maxValue=1, value=0, color=[1, 1, 1, 0.25],
                                  fillColor=ACCENT)], id="levelBar"),
        text("Error", "", size=(1000, 200), pos=(0, -400), font=48, color=RED, id="loadError", active=False),
    ], order=5, id="loadingCanvas", active=False)


def game_scene():
    loader = node("SahneLeveli", [comp("SahneLeveli", Fixedobject=ref("hub"), cam=ref("loadingCam"),
                                       canvas=ref("loadingCanvas"), progressbar=ref("levelBar"),
                                       currentLevel=ref("levelRoot"), errorText=ref("loadError"))],
                  id="levelRoot")
    objects = [
        loader,
        hub(),
        menu(),
        camera_rig(),
        sun(),
        camera("LoadingCamera", "loadingCam", [0, 10, -10], [30, 0, 0], active=False),
        loading_overlay(),
        node("EventSystem", [comp("EventSystem")]),
    ]
    add_ad_controls(objects)
    return {"objects": objects}


# ---------------------------------------------------------------- ad placements

AD_UNITS = dict(banner="local/sightline/banner", interstitial="local/sightline/interstitial",
                video="local/sightline/interstitial-video", rewarded="local/sightline/rewarded")
AD_YELLOW = [1.0, 0.78, 0.18, 1]
AD_INK = [0.12, 0.13, 0.17, 1]
AD_GREY = [0.45, 0.47, 0.53, 1]


def ad_placements():
    """The three placements on one object of the game scene; the identifiers
    are the local stand-in's (a real build authors its own here)."""
    return node("Ads", [
        comp("bannerreklam", AndroidBannerReklamKimligi=AD_UNITS["banner"],
             İosBannerReklamKimligi=AD_UNITS["banner"] + "/ios", Menuerisim=ref("menu")),
        comp("gecisreklami", AndroidBannerReklamKimligi=AD_UNITS["interstitial"],
             VideoAndroidBannerReklamKimligi=AD_UNITS["video"],
             İosBannerReklamKimligi=AD_UNITS["interstitial"] + "/ios",
             VideoİosBannerReklamKimligi=AD_UNITS["video"] + "/ios"),
        comp("odullureklam", AndroidOdulluReklamKimligi=AD_UNITS["rewarded"],
             İosOdulluReklamKimligi=AD_UNITS["rewarded"] + "/ios"),
    ], id="ads")


def find_node(nodes, path):
    for n in nodes:
        if n["name"] == path[0]:
            return n if len(path) == 1 else find_node(n.get("children", []), path[1:])
    raise KeyError("/".join(path))


def rewarded_button():
    # Under "Next Level" with a clear gap, at the panel's bottom edge; the label
    # (in six languages) keeps to the right of the AD badge.
    b = button("WatchVideo", None, "ads", "OdulluReklamgoster", component="odullureklam",
               size=(560, 90), pos=(0, 75), anchor=(0.5, 0.0), pivot=(0.5, 0.5), color=[0.30, 0.33, 0.42, 1])
    b["children"] = [
        text("Label", "Watch Video", size=(420, 70), pos=(40, 0), font=40, key="watchvideo", kind="TextMeshProUGUI",
             bold=True, wrap=False),
        image("AdBadge", "rounded", size=(66, 40), pos=(-225, 0), color=AD_YELLOW, children=[
            text("Label", "AD", size=(66, 40), font=26, color=AD_INK, kind="TextMeshProUGUI", bold=True)]),
    ]
    return b


def add_ad_controls(objects):
    """Wires the ad placements into the game scene: the plain interstitial on
    "Try Again", the video interstitial after every third level won (before
    "Next Level" reloads the scene), the rewarded video's button on the
    level-complete panel, and the bottom buttons kept clear of the banner."""
    panels = find_node(objects, ["Menu", "MenuCanvas"])["children"]
    find_node(panels, ["GameOverPanel", "TryAgain"])["components"].append(
        comp("AdButton", placement=ref("ads"), operation="GameOver"))
    level_panel = find_node(panels, ["LevelPanel"])
    find_node(level_panel["children"], ["NextLevel"])["components"].append(
        comp("AdButton", placement=ref("ads"), operation="GameOverVideo", levelInterval=3))
    level_panel["children"].append(rewarded_button())
    for path in (["FixedObjects", "HUDCanvas"], ["Menu", "MenuCanvas"]):
        find_node(objects, path)["components"].append(comp("BannerClearance"))
    objects.append(ad_placements())


def ad_badge(name, pos, anchor, size=(84, 50), font=32):
    return image(name, "rounded", size=size, pos=pos, anchor=anchor, color=AD_YELLOW, children=[
        text("Label", "Ad", size=size, font=font, color=AD_INK, kind="TextMeshProUGUI", bold=True)])


def ad_picture(size):
    """A made-up advertiser's artwork: a tile puzzle on a sea-blue board."""
    w, h = size
    colours = [[0.98, 0.55, 0.33, 1], [0.99, 0.83, 0.35, 1], [0.40, 0.80, 0.62, 1], [0.95, 0.95, 0.97, 1]]
    tiles = []
    for row in range(3):
        for col in range(4):
            colour = colours[(row * 3 + col * 2) % len(colours)]
            tiles.append(image("Tile%d%d" % (row, col), "rounded", size=(130, 130),
                               pos=(-225 + col * 150, 150 - row * 150), color=colour))
    return image("Picture", "rounded", size=size, pos=(0, 270), color=[0.13, 0.45, 0.68, 1], children=[
        node("Tiles", [rect((w, h), (0, 0))], tiles)])


def ad_standin():
    """The local ads stand-in's screen: a banner card across the bottom and a
    full-screen card for interstitials and rewarded videos (template
    ui/ad_standin; the stand-in fills the countdown and shows the close
    button)."""
    white_press = dict(interactable=False, disabledColor=[1, 1, 1, 1])
    banner = node("Banner", [
        comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 0], pivot=[0.5, 0], anchoredPosition=[0, 0],
             sizeDelta=[0, 150]),
        comp("Image", sprite="white", color=[0.98, 0.98, 0.99, 1]),
        comp("Button", **white_press),
    ], [
        node("TopLine", [comp("RectTransform", anchorMin=[0, 1], anchorMax=[1, 1], pivot=[0.5, 1],
                              anchoredPosition=[0, 0], sizeDelta=[0, 4]),
                         comp("Image", sprite="white", color=[0.80, 0.82, 0.86, 1])]),
        ad_badge("AdBadge", (22, 0), (0, 0.5), size=(70, 44), font=28),
        image("Icon", "rounded", size=(104, 104), pos=(110, 0), anchor=(0, 0.5), color=[0.13, 0.45, 0.68, 1],
              children=[image("Tile", "rounded", size=(46, 46), pos=(-16, 16), color=[0.98, 0.55, 0.33, 1]),
                        image("Tile2", "rounded", size=(46, 46), pos=(16, -16), color=[0.99, 0.83, 0.35, 1])]),
        text("Title", "Harbor Tiles", size=(520, 60), pos=(236, 22), anchor=(0, 0.5), font=42, color=AD_INK,
             align="Left", kind="TextMeshProUGUI", bold=True),
        text("Line", "Calm tile puzzles by the sea · Free", size=(540, 50), pos=(236, -30), anchor=(0, 0.5),
             font=30, color=AD_GREY, align="Left"),
        image("Cta", "rounded", size=(220, 86), pos=(-28, 0), anchor=(1, 0.5), color=[0.16, 0.55, 0.32, 1],
              children=[text("Label", "OPEN", size=(220, 86), font=40, kind="TextMeshProUGUI", bold=True)]),
    ], active=False)
    panel_w, panel_h = 900, 1300
    card = node("Card", [rect(stretch=(0, 0, 0, 0)), comp("Image", sprite="white", color=[0.03, 0.04, 0.07, 0.95]),
                         comp("Button", **white_press)], [
        ad_badge("AdBadge", (50, -70), (0, 1)),
        text("Sponsor", "Sponsored", size=(400, 60), pos=(150, -65), anchor=(0, 1), font=36,
             color=[0.80, 0.82, 0.88, 1], align="Left"),
        image("Countdown", "ring", size=(110, 110), pos=(-50, -50), anchor=(1, 1), color=WHITE, children=[
            text("Value", "5", size=(110, 110), font=52, kind="TextMeshProUGUI", bold=True)]),
        button("Close", "X", "adCard", "", size=(110, 110), pos=(-50, -50), anchor=(1, 1), sprite="circle",
               color=[0.95, 0.95, 0.97, 1], label_color=AD_INK, font=56, active=False),
        image("Panel", "rounded", size=(panel_w, panel_h), pos=(0, 20), color=WHITE, children=[
            ad_picture((840, 620)),
            text("Title", "Harbor Tiles", size=(820, 100), pos=(0, -110), font=76, color=AD_INK,
                 kind="TextMeshProUGUI", bold=True),
            text("Body", "Calm tile puzzles by the sea.\nFree to play, no sign-up.", size=(820, 150), pos=(0, -230),
                 font=40, color=AD_GREY),
            image("Cta", "rounded", size=(620, 130), pos=(0, -410), color=[0.16, 0.55, 0.32, 1], children=[
                text("Label", "INSTALL", size=(620, 130), font=58, kind="TextMeshProUGUI", bold=True)]),
            node("Progress", [rect((840, 18), (0, -580)),
                              comp("Slider", minValue=0, maxValue=1, value=0, color=[0.86, 0.88, 0.92, 1],
                                   fillColor=AD_YELLOW)]),
        ]),
        text("Note", "You can close this ad in 5 s", size=(1000, 70), pos=(0, 262), anchor=(0.5, 0), font=38,
             color=[0.85, 0.87, 0.92, 1]),
        text("Unit", "", size=(1000, 50), pos=(0, 200), anchor=(0.5, 0), font=26, color=[0.55, 0.58, 0.65, 1]),
    ], id="adCard", active=False)
    return node("AdStandIn", [comp("Canvas", sortingOrder=100)], [banner, card])


def coin_icon():
    # The animator sits on the icon and animates its face, which carries the
    # picture: anim/coin_collect grows it, lifts it and warms its colour.
    face = image("CoinFace", "coin", stretch=(0, 0, 0, 0))
    return {"root": node("CoinIcon", [rect((90, 90), (-430, -90), (0.5, 1.0)),
                                      comp("Animator", controller="anim/coin_controller")], [face])}


def coin_collect():
    # One pulse every half second while "collect" holds (a second per coin).
    return {"duration": 0.5, "loop": True, "bones": {"CoinFace": {
        "scale": [[0, 1, 1, 1], [0.15, 1.45, 1.45, 1], [0.5, 1, 1, 1]],
        "position": [[0, 0, 0, 0], [0.15, 0, 14, 0], [0.5, 0, 0, 0]],
        "color": [[0, 1, 1, 1, 1], [0.15, 1, 0.9, 0.45, 1], [0.5, 1, 1, 1, 1]],
    }}}


def level_button():
    # The picker points each copy's click at itself when it lays the buttons out.
    return {"root": node("LevelButton", [rect((160, 160)), comp("Image", sprite="rounded", color=BLUE),
                                         comp("Button")],
                         [text("Label", "0", size=(150, 150), font=56)])}


if __name__ == "__main__":
    write("scenes/build.json", ["scenes/loading", "scenes/game"])
    write("scenes/loading.json", loading_scene())
    write("scenes/game.json", game_scene())
    write("ui/level_button.json", level_button())
    write("ui/coin_icon.json", coin_icon())
    write_clip("anim/coin_collect.json", coin_collect())
    write("ui/ad_standin.json", {"root": ad_standin()})
