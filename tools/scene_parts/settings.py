"""The settings panel: sound, music and vibration switches and the links, all inside the box."""
from scene_parts import ui
from scene_parts.panels import sprite
from scene_parts.scene import comp, ref

ROWS = (("Sound", "SoundOn", "SoundOff"), ("Music", "MusicOn", "MusicOff"),
        ("Vibration", "VibrationOn", "VibrationOff"))
LINKS = (("Rate us", "Rate"), ("More games", "MoreGames"), ("Privacy", "privacyPolicy"))
# The box, from its centre: the title, three switch rows and three link buttons, with a
# margin below the last link as wide as the one above the title.
BOX = (900, 1300)
TITLE_Y = 520
FIRST_ROW_Y = 340
ROW_STEP = 160
FIRST_LINK_Y = -170
LINK_STEP = 150
LINK_SIZE = (560, 120)


def build(scene):
    canvas = scene.find("Canvas")
    shade = ui.image(scene, "SettingsPanel", canvas, None, (0, 0), anchor=(0, 0),
                     anchor_max=(1, 1), color=(0.1, 0.05, 0.2, 0.55), active=False)
    if "ObjectToggle" not in scene.unbuilt_types:
        shade.add(comp("ObjectToggle", target=ref("SettingsPanel")))
    box = ui.image(scene, "Settings Box", shade, sprite(scene, "panel"), BOX)
    ui.text(scene, "Settings Title", box, "Settings", (800, 120), position=(0, TITLE_Y),
            font_size=84)
    for row, (label, on_op, off_op) in enumerate(ROWS):
        y = FIRST_ROW_Y - row * ROW_STEP
        ui.text(scene, label + " Label", box, label, (400, 100), position=(-180, y),
                font_size=60, alignment=3)
        # The "on" picture shows while the switch is on; pressing it switches off.
        ui.button(scene, label + " On", box, sprite(scene, "toggle_on"), (260, 110),
                  [("SettingController", "SettingController", off_op)], position=(230, y),
                  label="ON", font_size=52)
        ui.button(scene, label + " Off", box, sprite(scene, "toggle_off"), (260, 110),
                  [("SettingController", "SettingController", on_op)], position=(230, y),
                  label="OFF", font_size=52, active=False)
    for i, (label, op) in enumerate(LINKS):
        ui.button(scene, label, box, sprite(scene, "wide_button"), LINK_SIZE,
                  [("SettingController", "SettingController", op)],
                  position=(0, FIRST_LINK_Y - i * LINK_STEP), label=label, font_size=50)
    ui.button(scene, "Settings Close", box, sprite(scene, "close_button"), (130, 130),
              [("SettingsPanel", "ObjectToggle", "Hide")],
              position=(BOX[0] // 2 - 50, BOX[1] // 2 - 50))
