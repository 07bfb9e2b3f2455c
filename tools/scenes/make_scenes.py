#!/usr/bin/env python3
"""Writes the loading scene and the game scene into assets/scenes/.

Run from anywhere: python3 tools/scenes/make_scenes.py
The generated JSON is committed; the build never runs this.
"""
import json
import os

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


def camera(name, id, position, rotation, active=None, listener=False, extra=None):
    comps = [comp("Camera", fieldOfView=60, nearClip=0.3, farClip=300, backgroundColor=[0.55, 0.78, 0.95, 1])]
    if listener:
        comps.append(comp("AudioListener"))
    return node(name, comps + (extra or []), id=id, position=position, rotation=rotation, active=active)


def sun():
    return node("Sun", [comp("Light", intensity=1.0, shadows=True, ambientColor=[0.45, 0.48, 0.55, 1])],
                rotation=[50, -30, 0])


# ---------------------------------------------------------------- loading scene

def loading_scene():
    bar = node("ProgressBar", [rect((800, 60), (0, -200)),
                               comp("Slider", minValue=0, maxValue=1, value=0, color=[1, 1, 1, 0.25],
                                    fillColor=ACCENT),
                               comp("LevelProgressbar", progressbar=ref("bar"))], id="bar")
    ui = canvas("LoadingCanvas", [
        image("Background", "white", color=[0.10, 0.13, 0.20, 1], stretch=(0, 0, 0, 0)),
        text("Title", "SIGHTLINE", size=(1000, 220), pos=(0, 200), font=150, kind="TextMeshProUGUI", bold=True,
             color=ACCENT),
        image("Eye", "circle", size=(90, 90), pos=(0, 30), color=WHITE),
        bar,
    ])
    return {"objects": [camera("LoadingCamera", "cam", [0, 10, -10], [30, 0, 0]), ui, node("EventSystem", [comp("EventSystem")])]}


# ---------------------------------------------------------------- game scene

def hud():
    top = node("Display", [rect((1080, 300), (0, 0), (0.5, 1.0))], [
        # The money stack pulses the icon through "collect" for every coin taken.
        image("CoinIcon", "coin", size=(90, 90), pos=(-430, -90), anchor=(0.5, 1.0), id="coinIcon",
              children=[node("CoinFace")], extra=[comp("Animator", controller="anim/coin_controller")]),
        node("Score", [rect((300, 100), (-250, -90), (0.5, 1.0)),
                       comp("Text", text="0", fontSize=64, color=WHITE, alignment="Left"),
                       comp("Score")], id="score"),
        node("LevelText", [rect((500, 110), (0, -90), (0.5, 1.0))], [
            text("Label", "LEVEL 0", size=(500, 110), font=72, kind="TextMeshProUGUI", bold=True, outline=3),
        ], id="levels"),
        node("EnemyCounter", [rect((260, 100), (380, -90), (0.5, 1.0))], [
            image("Icon", "circle", size=(60, 60), pos=(-80, 0), color=RED),
            text("Count", "0", size=(140, 100), pos=(40, 0), font=64, align="Left", id="enemycount"),
            text("AllClear", "✓", size=(120, 100), pos=(40, 0), font=72, color=GREEN, id="enemycountokey",
                 active=False),
        ]),
    ], id="display")
    hp = node("HPBar", [rect((420, 44), (0, -190), (0.5, 1.0)),
                        comp("Slider", minValue=0, maxValue=0.9, value=0.9, color=[0, 0, 0, 0.45], fillColor=GREEN)],
              [image("Heart", "circle", size=(40, 40), pos=(-240, 0), color=RED),
               text("Value", "8", size=(120, 60), pos=(270, 0), font=44)], id="hpbar", active=False)
    bottom = node("Display2", [rect((1080, 120), (0, -300), (0.5, 1.0))], [
        text("Goal", "KILL ALL ENEMIES", size=(1000, 90), font=54, key="killalenemies", kind="TextMeshProUGUI",
             bold=True, outline=2),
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
        node("EnemyCount3D", [comp("TextMeshPro", text="0", fontSize=40, color=WHITE)], id="counter3d",
             position=[0, 0, -0.6]),
    ], position=[HERO_START[0], 4, 38], scale=[2, 1.4, 0.2])
    fields = dict(
        characterselectscreenbuttons=ref("heroButtons"), gunselectscreenbuttons=ref("gunButtons"),
        itembuttons=ref("itemOffers"), characterbuttons=ref("heroOffers"), Goldanimobject=ref("coinIcon"),
        joystickcanvasfloatingjoystick=ref("joystickCanvas"), variableJoystick=ref("joystick"),
        sound0=ref("sound0"), sound1=ref("sound1"), sound2=ref("sound2"), sound3=ref("sound3"),
        sound4=ref("sound4"), music1=ref("music1"), music2=ref("music2"), levels=ref("levels"),
        slider=ref("hpbar"), enemycount=ref("enemycount"), enemycountokey=ref("enemycountokey"),
        enemycounttextholder=ref("counter3d"), texttransform3d=ref("counter3d"), shootbutton=ref("shootbutton"),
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
        button("Resume", "Resume Game", "menu", "ResumeGame", pos=(0, 320), key="resumebutton"),
        button("Restart", "Restart Game", "menu", "RestartGame", pos=(0, 130), key="restartbutton", color=BLUE),
        button("SoundSwitch", None, "menu", "soundonoff", size=(170, 170), pos=(-110, -80), sprite="circle",
               color=WHITE, id="soundSwitch",
               children=[text("Label", "SOUND", size=(300, 60), pos=(0, -120), font=40)]),
        button("MusicSwitch", None, "menu", "musiconoff", size=(170, 170), pos=(110, -80), sprite="circle",
               color=WHITE, id="musicSwitch",
               children=[text("Label", "MUSIC", size=(300, 60), pos=(0, -120), font=40)]),
        button("CreditsButton", "Credits", "menu", "Credits", size=(420, 120), pos=(-230, -340),
               key="creditsbutton", color=[0.35, 0.38, 0.45, 1], font=48),
        button("PrivacyButton", "Privacy Policy", "menu", "Privacy", size=(420, 120), pos=(230, -340),
               key="privacybutton", color=[0.35, 0.38, 0.45, 1], font=44),
        button("QuitButton", "Quit Game", "menu", "Quit", pos=(0, -560), key="quitgamebutton", color=RED,
               id="pausequit"),
    ], id="pauseScreen", active=False)


def long_text_panel(name, key, close_op, id):
    return panel(name, [
        text("Body", "", stretch_body(), font=40, align="TopLeft", key=key, kind="Text"),
        button("Close", "X", "menu", close_op, size=(130, 130), pos=(-90, -90), anchor=(1.0, 1.0), color=RED),
    ], id=id, active=False, margin=(40, 140, 40, 140))


def stretch_body():
    return (960, 1500)


def selection_screen(name, title_key, close_op, container_id, id):
    return panel(name, [
        text("Title", "HEROES", size=(900, 140), pos=(0, 600), font=80, key=title_key, kind="TextMeshProUGUI",
             bold=True),
        node("Buttons", [rect((900, 1000), (0, 0))], id=container_id),
        button("Close", "X", "menu", close_op, size=(130, 130), pos=(-90, -90), anchor=(1.0, 1.0), color=RED),
    ], id=id, active=False, margin=(40, 200, 40, 200))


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
        text("Title", "Try Again !", size=(900, 160), pos=(0, 200), font=96, key="tryagain", kind="TextMeshProUGUI",
             bold=True, color=RED),
        button("TryAgain", "Try Again !", "menu", "RestartGame", pos=(0, -120), key="tryagain"),
    ], id="gameOverPanel", active=False, margin=(80, 560, 80, 560))
    level_panel = panel("LevelPanel", [
        text("Title", "Congratulations !", size=(900, 160), pos=(0, 260), font=90, key="congratulations",
             kind="TextMeshProUGUI", bold=True, color=ACCENT),
        image("Coin", "coin", size=(110, 110), pos=(-120, 40)),
        node("Score", [rect((300, 120), (60, 40)), comp("Text", text="0", fontSize=80, color=WHITE,
                                                         alignment="Left"),
                       comp("levelpanelscore", scoreTextLevelpanel=ref("levelPanelScore"))], id="levelPanelScore"),
        button("NextLevel", "Next Level", "menu", "Nextlevel", pos=(0, -220), key="nextlevel", color=GREEN),
    ], id="levelPanel", active=False, margin=(80, 520, 80, 520))
    finish = panel("GameCompletePanel", [
        text("Title", "Game Completed.\nCongratulations!\nFinal Score", size=(900, 420), pos=(0, 200), font=72,
             key="endgametext", kind="TextMeshProUGUI", bold=True),
        node("Score", [rect((400, 120), (0, -80)), comp("Text", text="0", fontSize=90, color=ACCENT),
                       comp("levelpanelscore", scoreTextLevelpanel=ref("finishScore"))], id="finishScore"),
        button("Restart", "Restart Game", "menu", "RestartGame", pos=(0, -300), key="restartbutton", color=BLUE),
    ], id="finishPanel", active=False, margin=(80, 420, 80, 420))
    levels_panel = panel("Levels", [
        node("Grid", [rect((900, 1200), (0, 0)), comp("levels", button="ui/level_button")]),
        button("Close", "X", "menu", "Levelsclose", size=(130, 130), pos=(-90, -90), anchor=(1.0, 1.0), color=RED),
    ], id="levelsPanel", active=False)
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
        pause_screen(), game_over, level_panel, finish,
        long_text_panel("Credits", "credits", "Creditskapat", "credits"),
        long_text_panel("Privacy", "privacy", "Privacykapat", "privacy"),
        levels_panel,
        selection_screen("CharacterSelectScreen", "heroestext", "Heroesselectbuttonclose", "heroButtons",
                         "heroScreen"),
        selection_screen("GunsSelectScreen", "guns2", "Gunsselectbuttonclose", "gunButtons", "gunScreen"),
        node("HeroOffers", [rect((900, 300), (0, 600))], id="heroOffers", active=False),
        node("ItemOffers", [rect((900, 300), (0, 300))], id="itemOffers", active=False),
    ]
    return canvas("MenuCanvas", children, order=2, id="menuCanvas")


def menu():
    fields = dict(Button=ref("soundSwitch"), Button2=ref("musicSwitch"), OnSprite="circle", OffSprite="ring",
                  musicOnSprite="circle", musicOffSprite="ring", PauseScreen=ref("pauseScreen"),
                  PauseButton=ref("pauseButton"), gameOverPanel=ref("gameOverPanel"), LevelPanel=ref("levelPanel"),
                  finish=ref("finishPanel"), dragtext=ref("dragtext"), text=ref("hinttext"),
                  canvas=ref("menuCanvas"), scrool=ref("credits"), privacy=ref("privacy"),
                  pausequitbutton=ref("pausequit"), Levels=ref("levelsPanel"), Levelbutton=ref("levelButton"),
                  Heroesbutton=ref("heroesButton"), Characterselectscreen=ref("heroScreen"),
                  Gunsselectscreen=ref("gunScreen"), displaylevels=ref("displaylevels"))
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
    return {"objects": [
        loader,
        hub(),
        menu(),
        camera_rig(),
        sun(),
        camera("LoadingCamera", "loadingCam", [0, 10, -10], [30, 0, 0], active=False),
        loading_overlay(),
        node("EventSystem", [comp("EventSystem")]),
    ]}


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
