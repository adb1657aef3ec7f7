"""Helpers for interface objects: rectangles, images, texts and buttons."""
from scene_parts.scene import comp, ref

WHITE = (1, 1, 1, 1)
INK = (0.25, 0.16, 0.36, 1)


def rect(scene, name, parent, size=(100, 100), position=(0, 0), anchor=(0.5, 0.5),
         anchor_max=None, pivot=(0.5, 0.5), active=True, key=None, components=()):
    anchor_max = anchor if anchor_max is None else anchor_max
    o = scene.obj(name, parent=parent, key=key, position=(position[0], position[1], 0),
                  active=active, layer=5, components=[comp(
                      "RectTransform", anchorMin=list(anchor), anchorMax=list(anchor_max),
                      pivot=list(pivot), sizeDelta=list(size))] + list(components))
    return o


def image(scene, name, parent, sprite, size, position=(0, 0), anchor=(0.5, 0.5),
          anchor_max=None, color=WHITE, active=True, key=None, raycast=True, **image_fields):
    fields = dict(sprite=sprite, color=list(color))
    if not raycast:
        fields["raycastTarget"] = False
    fields.update(image_fields)
    return rect(scene, name, parent, size, position, anchor, anchor_max, active=active, key=key,
                components=[comp("Image", **fields)])


def text(scene, name, parent, words, size, position=(0, 0), anchor=(0.5, 0.5), font_size=56,
         color=INK, bold=True, alignment=4, active=True, key=None):
    return rect(scene, name, parent, size, position, anchor, active=active, key=key,
                components=[comp("Text", text=words, fontSize=font_size, color=list(color),
                                 fontStyle=1 if bold else 0, alignment=alignment,
                                 raycastTarget=False)])


def button(scene, name, parent, sprite, size, calls, position=(0, 0), anchor=(0.5, 0.5),
           active=True, key=None, label=None, font_size=64):
    """calls: (target key, component type, operation[, int argument]) tuples."""
    key = key or name
    o = image(scene, name, parent, sprite, size, position, anchor, active=active, key=key)
    persistent = []
    for call in calls:
        if call[1] in scene.unbuilt_types:
            continue
        entry = {"target": ref(call[0], call[1]), "operation": call[2]}
        if len(call) > 3:
            entry["argument"] = 1
            entry["intArgument"] = call[3]
        persistent.append(entry)
    o.add(comp("Button", targetGraphic=ref(key, "Image"),
               onClick={"persistentCalls": persistent}))
    if label:
        text(scene, label, o, label, (size[0], size[1] * 0.8), position=(0, 6),
             font_size=font_size, color=WHITE, key=key + " Label")
    return o
