"""The finish panel: the title image, the star bar that fills above it and the restart
button."""
from scene_parts import ui
from scene_parts.panels import sprite
from scene_parts.scene import comp, ref

# The title sprites (tools/make_sprites.py), one chosen at random when the panel opens.
TITLES = ("title_great", "title_awesome", "title_beautiful", "title_amazing", "title_wonderful")
STARS = 5
STAR_SIZE = 130
# The stars fill one after another once the panel shows: each pops from nothing to a
# little over its size and settles, with a chime as it lands.
FIRST_STAR = 0.35
STAR_STEP = 0.22
POP = 0.12
SETTLE = 0.1


def _star_keys(k):
    t = FIRST_STAR + STAR_STEP * k
    return [{"time": 0.0, "value": [0, 0, 1]}, {"time": round(t, 3), "value": [0, 0, 1]},
            {"time": round(t + POP, 3), "value": [1.25, 1.25, 1]},
            {"time": round(t + POP + SETTLE, 3), "value": [1, 1, 1]}]


def _star_bar(scene, panel):
    bar = ui.rect(scene, "StarBar", panel, size=(STARS * STAR_SIZE + 40, STAR_SIZE),
                  position=(0, -215), anchor=(0.5, 1))
    bar.add(comp("AudioSourceComponent", playOnAwake=False,
                 mixer=scene.asset("AudioMixer", "StandardMixer"), outputGroup="Sound"))
    bar.add(comp("StarSounds", Stars=ref("StarBar", "AudioSourceComponent"),
                 Clips=[scene.asset("AudioClip", "DiamongPlacing_3",
                                             file="sounds/DiamongPlacing_3.wav")]))
    for k in range(STARS):
        x = (k - (STARS - 1) / 2) * (STAR_SIZE + 8)
        socket = ui.image(scene, "FinishStar%d" % k, bar, sprite(scene, "star_socket"),
                          (STAR_SIZE, STAR_SIZE), position=(x, 0), raycast=False)
        fill = ui.image(scene, "FinishStar%d Fill" % k, socket, sprite(scene, "star_fill"),
                        (STAR_SIZE, STAR_SIZE), raycast=False)
        fill.scale = (0, 0, 1)
        fill.add(comp("SimpleAnimation", scaleKeys=_star_keys(k), events=[{
            "time": round(FIRST_STAR + STAR_STEP * k + POP, 3),
            "target": ref("StarBar", "StarSounds"), "operation": "StarsSoundsPlay"}]))


def build(scene):
    canvas = scene.find("Canvas")
    panel = ui.rect(scene, "FinishPanel", canvas, size=(0, 0), anchor=(0, 0), anchor_max=(1, 1),
                    active=False)
    ui.image(scene, "FinalTextImage", panel, sprite(scene, TITLES[0]), (900, 240),
             position=(0, -330), anchor=(0.5, 1), raycast=False)
    _star_bar(scene, panel)
    ui.button(scene, "RestartBtn", panel, sprite(scene, "wide_button"), (560, 150),
              [("UIManager", "UIManager", "RestartGame")], position=(0, 260), anchor=(0.5, 0),
              label="NEXT", font_size=70)


def final_sprites(scene):
    return [sprite(scene, t) for t in TITLES]
