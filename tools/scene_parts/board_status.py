"""Where the player is: the level number on the main menu and in the work view, and in the
work view a bar with the share of the board's blocks covered so far.

The menu's label sits at the top between the gallery and settings buttons, above the speech
bubble; the work view's label and bar sit at the top of the gameplay panel, which has no
buttons there, above the gem art attribution line."""
from scene_parts import ui
from scene_parts.panels import sprite
from scene_parts.scene import comp, ref

TOP = (0.5, 1.0)
BAR_WIDTH = 640
BAR_HEIGHT = 56


def build(scene):
    menu = scene.find("MainMenuPanel")
    ui.text(scene, "Menu Level Label", menu, "Level 1", (440, 100), position=(0, -150),
            anchor=TOP, font_size=64, color=ui.WHITE).add(
        comp("LevelLabel", label=ref("Menu Level Label", "Text")))

    panel = scene.find("GamePlayPanel")
    ui.text(scene, "Work Level Label", panel, "Level 1", (600, 80), position=(0, -80),
            anchor=TOP, font_size=56).add(
        comp("LevelLabel", label=ref("Work Level Label", "Text")))
    back = ui.image(scene, "Board Progress", panel, sprite(scene, "loading_bar_back"),
                    (BAR_WIDTH, BAR_HEIGHT), position=(0, -165), anchor=TOP, raycast=False)
    ui.image(scene, "Board Progress Fill", back, sprite(scene, "loading_bar_fill"),
             (BAR_WIDTH - 16, BAR_HEIGHT - 16), raycast=False, type=1, fillMethod=0,
             fillOrigin=0, fillAmount=0)
    ui.text(scene, "Board Progress Percent", back, "0%", (BAR_WIDTH, BAR_HEIGHT), position=(0, 2),
            font_size=38, color=ui.WHITE)
    back.add(comp("BoardProgressBar", fill=ref("Board Progress Fill", "Image"),
                  percent=ref("Board Progress Percent", "Text")))
