"""The finish panel: the title image and the restart button."""
from scene_parts import ui
from scene_parts.panels import sprite

TITLES = ("title_awesome", "title_wonderful", "title_beautiful")


def build(scene):
    canvas = scene.find("Canvas")
    panel = ui.rect(scene, "FinishPanel", canvas, size=(0, 0), anchor=(0, 0), anchor_max=(1, 1),
                    active=False)
    ui.image(scene, "FinalTextImage", panel, sprite(scene, TITLES[0]), (900, 240),
             position=(0, -330), anchor=(0.5, 1), raycast=False)
    ui.button(scene, "RestartBtn", panel, sprite(scene, "wide_button"), (560, 150),
              [("UIManager", "UIManager", "RestartGame")], position=(0, 260), anchor=(0.5, 0),
              label="NEXT", font_size=70)


def final_sprites(scene):
    return [sprite(scene, t) for t in TITLES]
