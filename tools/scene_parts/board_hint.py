"""The work view's hint button: it brings the camera to the next waiting block of the
selected colour and pulses it (the H key does the same on a desktop).

It stands in the column of the stick buttons, above them and above the not-ready notice
that shows across the panel over them. The hint keeps its blocks clear of the objects
listed as obstacles, those of them shown at the time."""
from scene_parts import ui
from scene_parts.panels import sprite
from scene_parts.scene import comp, ref

OBSTACLES = ("Palette", "StickBtn1", "StickBtn2", "Triple Stick Rewarded Button", "HintBtn",
             "Work Level Label", "Board Progress", "Indication", "SticksAttribution",
             "Triple Stick Not Ready Notice", "DoneBtn")


def build(scene):
    panel = scene.find("GamePlayPanel")
    hint = ui.button(scene, "HintBtn", panel, sprite(scene, "hint_button"), (170, 170),
                     [("HintBtn", "NextBlockHint", "ShowNextBlock")], position=(-130, 1260),
                     anchor=(1, 0))
    hint.add(comp("NextBlockHint", obstacles=[ref(name) for name in OBSTACLES]))
