"""The loading screen: a full-screen backdrop with a filled bar. Hidden when the scene opens;
Play shows it, which starts the bar."""
from scene_parts import ui
from scene_parts.panels import sprite
from scene_parts.scene import comp, ref


def build(scene):
    canvas = scene.find("Canvas")
    screen = ui.image(scene, "Loading", canvas, sprite(scene, "loading_backdrop"), (0, 0),
                      anchor=(0, 0), anchor_max=(1, 1), active=False)
    ui.text(scene, "Loading Title", screen, "Gem Art Shop", (1000, 200), position=(0, 200),
            font_size=120, color=ui.WHITE)
    ui.text(scene, "Loading Text", screen, "Loading...", (600, 100), position=(0, -330),
            font_size=56, color=ui.WHITE)
    back = ui.image(scene, "Loading Bar", screen, sprite(scene, "loading_bar_back"), (800, 80),
                    position=(0, -420), raycast=False)
    ui.image(scene, "Loading Fill", back, sprite(scene, "loading_bar_fill"), (784, 64),
             raycast=False, type=1, fillMethod=0, fillOrigin=0, fillAmount=0)
    screen.add(comp("LoadingCanvas", loadingpanel=ref("Loading"), fillbar=ref("Loading Fill"),
                    Character=ref("Player")))
