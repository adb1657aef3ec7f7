"""The interface canvas that every panel of the scene hangs under."""
from scene_parts.scene import comp


def build(scene):
    scene.obj("Canvas", layer=5, components=[comp("Canvas", sortingOrder=0)])


def sprite(scene, name):
    return scene.sprite("sprites/ui/%s.png" % name)
