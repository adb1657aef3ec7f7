"""The settings panel: sound, music and vibration switches and the links."""
from scene_parts import ui
from scene_parts.panels import sprite
from scene_parts.scene import comp, ref

ROWS = (("Sound", "SoundOn", "SoundOff"), ("Music", "MusicOn", "MusicOff"),
        ("Vibration", "VibrationOn", "VibrationOff"))


def build(scene):
    canvas = scene.find("Canvas")
    shade = ui.image(scene, "SettingsPanel", canvas, None, (0, 0), anchor=(0, 0),
                     anchor_max=(1, 1), color=(0.1, 0.05, 0.2, 0.55), active=False)
    if "ObjectToggle" not in scene.unbuilt_types:
        shade.add(comp("ObjectToggle", target=ref("SettingsPanel")))
    box = ui.image(scene, "Settings Box", shade, sprite(scene, "panel"), (900, 1100))
    ui.text(scene, "Settings Title", box, "Settings", (800, 120), position=(0, 440),
            font_size=84)
    for row, (label, on_op, off_op) in enumerate(ROWS):
        y = 250 - row * 170
        ui.text(scene, label + " Label", box, label, (400, 100), position=(-180, y),
                font_size=60, alignment=3)
        # The "on" picture shows while the switch is on; pressing it switches off.
        ui.button(scene, label + " On", box, sprite(scene, "toggle_on"), (260, 110),
                  [("SettingController", "SettingController", off_op)], position=(230, y),
                  label="ON", font_size=52)
        ui.button(scene, label + " Off", box, sprite(scene, "toggle_off"), (260, 110),
                  [("SettingController", "SettingController", on_op)], position=(230, y),
                  label="OFF", font_size=52, active=False)
    for i, (label, op) in enumerate((("Rate us", "Rate"), ("More games", "MoreGames"),
                                     ("Privacy", "privacyPolicy"))):
        ui.button(scene, label, box, sprite(scene, "wide_button"), (560, 120),
                  [("SettingController", "SettingController", op)],
                  position=(0, -260 - i * 140 + 0), label=label, font_size=50)
    ui.button(scene, "Settings Close", box, sprite(scene, "close_button"), (130, 130),
              [("SettingsPanel", "ObjectToggle", "Hide")], position=(400, 500))
