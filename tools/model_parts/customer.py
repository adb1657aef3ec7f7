"""The customer: a cheerful low-poly person with five dresses, three hair styles and a hand
that holds the hint of what she wants.

Every dress has two pictures; the dress at position 4 (the raincoat) is the rigid one.
"""
import math

from model_parts import geometry as g
from model_parts import pictures
from model_parts.glb import Model, Node

SKIN = (1.0, 0.86, 0.76, 1.0)
HAND_POSITION = (27.0, 96.0, -26.0)

DRESSES = [
    # name, colours of the two pictures
    ("Sundress", lambda: pictures.dots((255, 170, 190), (255, 255, 255)),
     lambda: pictures.dots((140, 200, 255), (255, 250, 200))),
    ("PartyGown", lambda: pictures.hem((170, 110, 240), (255, 215, 90)),
     lambda: pictures.hem((240, 90, 130), (255, 240, 240))),
    ("TeeAndSkirt", lambda: pictures.stripes((255, 255, 255), (90, 160, 250)),
     lambda: pictures.stripes((255, 240, 200), (250, 120, 90))),
    ("Pinafore", lambda: pictures.checks((250, 200, 90), (255, 240, 190)),
     lambda: pictures.checks((130, 210, 170), (220, 250, 230))),
    ("Raincoat", lambda: pictures.flowers((255, 210, 80), (255, 255, 255), (250, 140, 60)),
     lambda: pictures.flowers((120, 190, 250), (255, 255, 255), (255, 120, 160))),
]
HAIRS = [("Bob", (0.45, 0.27, 0.16, 1)), ("Bun", (0.18, 0.13, 0.12, 1)),
         ("Ponytail", (0.93, 0.62, 0.30, 1))]


def limb(start, end, radius):
    """A capsule from start to end."""
    d = g.sub(end, start)
    length = math.sqrt(g.dot(d, d))
    tilt = math.degrees(math.atan2(-d[2], math.hypot(d[0], d[1])))
    turn = math.degrees(math.atan2(d[0], -d[1]))
    return g.capsule(radius, length).transformed(rotate_x=tilt).transformed(rotate_z=turn,
                                                                              offset=start)


def torso(top_r, top_y, waist_r, waist_y):
    return g.frustum(waist_r, top_r, waist_y, top_y, 12, squash=0.62)


def dress_mesh(index):
    if index == 0:  # sundress: fitted top, flared knee skirt, straps
        m = torso(16, 128, 14, 88)
        m.extend(g.frustum(34, 14.5, 52, 90, 14, squash=0.8))
        for x in (-9, 9):
            m.extend(g.box((3, 6, 10), (x, 130, 0)))
    elif index == 1:  # party gown: long and wide
        m = torso(16, 128, 13.5, 90)
        m.extend(g.frustum(44, 14, 10, 92, 16, squash=0.8))
        m.extend(g.sphere(7, (-19, 124, 0), 4, 8))
        m.extend(g.sphere(7, (19, 124, 0), 4, 8))
    elif index == 2:  # tee and a short skirt
        m = torso(17, 129, 15, 86)
        m.extend(g.frustum(28, 15.5, 62, 88, 12, squash=0.8))
        m.extend(g.sphere(8, (-20, 123, 0), 4, 8, squash=(1, 1.1, 1)))
        m.extend(g.sphere(8, (20, 123, 0), 4, 8, squash=(1, 1.1, 1)))
    elif index == 3:  # pinafore with a bib and a pocket
        m = torso(16, 127, 14.5, 88)
        m.extend(g.frustum(31, 15, 56, 90, 12, squash=0.8))
        m.extend(g.box((18, 14, 3), (0, 114, -10.5)))
        m.extend(g.box((14, 8, 2), (0, 72, -21)))
    else:  # raincoat: one long rigid shape with a collar and buttons
        m = g.frustum(26, 17.5, 54, 130, 12, squash=0.7)
        m.extend(g.frustum(13, 10, 128, 136, 10, squash=0.9))
        for y in (118, 104, 90, 76):
            m.extend(g.sphere(1.8, (0, y, -13.5 - (118 - y) * 0.085), 3, 6))
        m.extend(g.sphere(8, (-20, 124, 0), 4, 8))
        m.extend(g.sphere(8, (20, 124, 0), 4, 8))
    return m


def dome(radius, center, squash=(1, 1, 1), keep=lambda p: p[1] >= 0):
    """The part of a sphere whose points (relative to the centre) pass keep."""
    full = g.sphere(radius, (0, 0, 0), 10, 16, squash)
    out = g.Mesh()
    for i in range(0, len(full.indices), 3):
        tri = full.indices[i:i + 3]
        if all(keep(full.positions[j]) for j in tri):
            for j in tri:
                out.vertex(g.add(full.positions[j], center), full.normals[j], full.uvs[j])
            out.indices += [len(out.positions) - 3, len(out.positions) - 2, len(out.positions) - 1]
    return out


def hair_mesh(index):
    head = (0, 156, 0)
    m = dome(21, head, (1.05, 1.02, 1.05), keep=lambda p: p[1] >= 7 or p[2] > 6)
    m.extend(g.sphere(13, (0, 170, -14), 6, 10, squash=(1.3, 0.36, 0.5)))
    if index == 0:  # bob: sides down to the chin
        for x in (-17, 17):
            m.extend(g.sphere(9, (x, 148, 3), 6, 8, squash=(0.6, 1.5, 1.1)))
        m.extend(g.sphere(18, (0, 148, 9), 6, 10, squash=(1.05, 0.8, 0.6)))
    elif index == 1:  # bun on top
        m.extend(g.sphere(10, (0, 180, 5), 6, 10))
    else:  # ponytail
        m.extend(g.sphere(7, (0, 150, 22), 6, 8, squash=(1, 2.3, 1)))
        m.extend(g.sphere(4, (0, 166, 19), 4, 8))
    return m


def build():
    model = Model()
    skin = model.material("Skin", SKIN)
    dark = model.material("Eyes", (0.16, 0.10, 0.14, 1))
    blush = model.material("Blush", (1.0, 0.60, 0.62, 1))
    shoes = model.material("Shoes", (0.95, 0.35, 0.45, 1))
    white = model.material("EyeShine", (1, 1, 1, 1))

    body = [
        Node("Head", g.sphere(19, (0, 156, 0), 8, 14, squash=(1, 1.04, 0.96)), skin),
        Node("Neck", g.frustum(5.5, 5.5, 126, 142, 8, caps=False), skin),
        Node("LegLeft", g.capsule(5.5, 74).transformed(offset=(-8, 84, 0)), skin),
        Node("LegRight", g.capsule(5.5, 74).transformed(offset=(8, 84, 0)), skin),
        Node("ShoeLeft", g.box((12, 8, 20), (-8, 4, -3)), shoes),
        Node("ShoeRight", g.box((12, 8, 20), (8, 4, -3)), shoes),
        Node("ArmLeft", limb((-20, 124, 0), (-27, 80, -4), 4.6), skin),
        Node("ArmRight", limb((20, 124, 0), (HAND_POSITION[0], HAND_POSITION[1] + 4,
                                            HAND_POSITION[2] + 4), 4.6), skin),
        Node("EyeLeft", g.sphere(2.8, (-7, 151, -17.6), 4, 8, squash=(1, 1.3, 0.6)), dark),
        Node("EyeRight", g.sphere(2.8, (7, 151, -17.6), 4, 8, squash=(1, 1.3, 0.6)), dark),
        Node("ShineLeft", g.sphere(0.9, (-6.2, 152.3, -19.0), 3, 6), white),
        Node("ShineRight", g.sphere(0.9, (7.8, 152.3, -19.0), 3, 6), white),
        Node("BlushLeft", g.sphere(3.6, (-11.5, 145.5, -16.0), 4, 8, squash=(1, 0.6, 0.4)), blush),
        Node("BlushRight", g.sphere(3.6, (11.5, 145.5, -16.0), 4, 8, squash=(1, 0.6, 0.4)),
             blush),
        Node("Smile", g.torus(3.4, 0.9, 8, 5, 180, 180).transformed(offset=(0, 143.5, -18.4)),
             dark),
    ]
    dresses = []
    for i, (name, first, second) in enumerate(DRESSES):
        model.image(name + "A", first())
        model.image(name + "B", second())
        mat = model.material(name, (1, 1, 1, 1), name + "A")
        dresses.append(Node(name, children=[Node(name + "Mesh", dress_mesh(i), mat)]))
    hairs = []
    for i, (name, colour) in enumerate(HAIRS):
        mat = model.material("Hair" + name, colour)
        hairs.append(Node("Hair" + name, children=[Node("Hair" + name + "Mesh", hair_mesh(i), mat)]))
    hand = Node("Hand", g.sphere(6, (0, 0, 0), 5, 8), skin, translation=HAND_POSITION)
    model.roots = [Node("Customer", children=[Node("Body", children=body),
                                              Node("Dresses", children=dresses),
                                              Node("Hairs", children=hairs), hand])]
    return model
