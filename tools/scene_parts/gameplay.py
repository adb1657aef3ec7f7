"""The gameplay panel: the palette holder, the two stick buttons, the done button, the move
hint and the in-game ad countdown panel's object (filled in by its own part).

The done button (a green tick) is hidden: no control of the game gives it anything to do,
and the pen driver only ever hides it. The move hint stands left of the stick buttons
(and the rewarded button over the second one), so its text never runs under them."""
from scene_parts import ui
from scene_parts.panels import sprite
from scene_parts.scene import comp

STICKS = ("single", "triple")
HINT_WIDTH = 1080 - 40 - 290


def build(scene):
    canvas = scene.find("Canvas")
    panel = ui.rect(scene, "GamePlayPanel", canvas, size=(0, 0), anchor=(0, 0),
                    anchor_max=(1, 1), active=False)
    # Above the banner ad, which takes the bottom 150 pixels.
    strip = ui.image(scene, "Palette", panel, sprite(scene, "palette_strip"), (1040, 350),
                     position=(0, 345), anchor=(0.5, 0))
    spawn = ui.rect(scene, "ImageBtnSpawnPoint", strip, size=(1000, 330))
    spawn.add(comp("GridLayoutGroup", padding=[10, 10, 10, 10], cellSize=[120, 150],
                   spacing=[12, 10]))
    for i, stick in enumerate(STICKS):
        ui.button(scene, "StickBtn%d" % (i + 1), panel,
                  sprite(scene, "stick_%s_%s" % (stick, "on" if i == 0 else "off")),
                  (200, 200), [("UIManager", "UIManager", "StickSelectionBtn", i)],
                  position=(-130, 870 - 230 * i), anchor=(1, 0))
    ui.button(scene, "DoneBtn", panel, sprite(scene, "done_button"), (170, 170), [],
              position=(-130, -150), anchor=(1, 1), active=False)
    # From 40 units off the left edge to 60 short of the stick buttons (230 off the right).
    hint = ui.rect(scene, "Indication", panel, size=(HINT_WIDTH, 260),
                   position=(40 + HINT_WIDTH / 2, 700), anchor=(0, 0), active=False)
    ui.image(scene, "Indication Hand", hint, sprite(scene, "hand_hint"), (180, 180), position=(0, 50),
             raycast=False)
    # A dark pill under the words, so that they read over any colour of the board.
    ui.image(scene, "Indication Backdrop", hint, sprite(scene, "panel"), (HINT_WIDTH, 80),
             position=(0, -80), color=(0.12, 0.08, 0.22, 0.75), raycast=False)
    ui.text(scene, "Indication Text", hint, "Drag the stick over the numbers", (HINT_WIDTH, 80),
            position=(0, -80), font_size=44, color=ui.WHITE)
    # Shown at Play for the gem arts from index 8 on.
    ui.text(scene, "SticksAttribution", panel, "Pictures drawn for gempaint", (900, 60),
            position=(0, -260), anchor=(0.5, 1), font_size=40, color=ui.WHITE, active=False)
    ui.rect(scene, "InGameAdLoader", panel, size=(0, 0), anchor=(0, 0), anchor_max=(1, 1),
            active=False)


def stick_sprites(scene):
    """Per stick: the button's picture when chosen and when not chosen."""
    return ([sprite(scene, "stick_%s_on" % s) for s in STICKS],
            [sprite(scene, "stick_%s_off" % s) for s in STICKS])
