"""The main menu: the menu items (Play, gallery, settings) and the customer's speech bubble.

The menu items and the bubble start hidden; the customer's hint shows them.
"""
from scene_parts import ui
from scene_parts.panels import sprite
from scene_parts.scene import ref

TOP = (0.5, 1.0)
BOTTOM = (0.5, 0.0)


def build(scene):
    canvas = scene.find("Canvas")
    menu = ui.rect(scene, "MainMenuPanel", canvas, size=(0, 0), anchor=(0, 0), anchor_max=(1, 1))
    items = ui.rect(scene, "MenuItems", menu, size=(0, 0), anchor=(0, 0), anchor_max=(1, 1),
                    active=False)
    ui.button(scene, "PlayBtn", items, sprite(scene, "play_button"), (600, 200),
              [("UIManager", "UIManager", "PlayButton")], position=(0, 250), anchor=BOTTOM,
              label="PLAY", font_size=90)
    ui.button(scene, "GalleryBtn", items, sprite(scene, "gallery_button"), (170, 170),
              [("UIManager", "UIManager", "GalleryEnableDisable")], position=(130, -150),
              anchor=(0, 1))
    ui.button(scene, "SettingsBtn", items, sprite(scene, "settings_button"), (170, 170),
              [("SettingsPanel", "ObjectToggle", "Show")], position=(-130, -150),
              anchor=(1, 1))

    # Above the customer's head, below the gallery and settings buttons.
    bubble = ui.image(scene, "PlayerHint", menu, sprite(scene, "speech_bubble"), (880, 310),
                      position=(0, -405), anchor=TOP, active=False, raycast=False)
    ui.text(scene, "PlayerHintText", bubble, "", (780, 200), position=(0, 25), font_size=62)
