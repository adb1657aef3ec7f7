"""The gallery panel: open at its local origin, closed 3254 units below it (hidden)."""
from scene_parts import ui
from scene_parts.panels import sprite

CLOSED_Y = -3254


def build(scene):
    canvas = scene.find("Canvas")
    panel = ui.image(scene, "Gallery", canvas, sprite(scene, "gallery_panel"), (1000, 1500),
                     position=(0, CLOSED_Y), active=False)
    ui.text(scene, "Gallery Title", panel, "My Gallery", (800, 120), position=(0, 640),
            font_size=84)
    ui.rect(scene, "Gallery Content", panel, size=(900, 1200), position=(0, -40))
    ui.button(scene, "Gallery Close", panel, sprite(scene, "close_button"), (130, 130),
              [("UIManager", "UIManager", "GalleryEnableDisable")], position=(440, 700))
