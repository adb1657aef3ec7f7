"""The end products (phone, bag, book), their keychain parts and where the gem art goes.

Products lie on the table with their face up (+Y) and the top of their picture toward +Z.
"""
import math

from model_parts import geometry as g
from model_parts import pictures
from model_parts.glb import Model, Node

METAL = (0.78, 0.80, 0.86, 1)

PHONE_W, PHONE_H, PHONE_T = 100.0, 200.0, 10.0
BAG_TOP = 62.0
BOOK_W, BOOK_H = 140.0, 180.0


def phone():
    model = Model()
    cover = model.material("MobileCover", (0.95, 0.55, 0.75, 1))
    model.image("PhoneScreen", pictures.phone_screen())
    screen = model.material("Screen", (1, 1, 1, 1), "PhoneScreen")
    lens = model.material("Lens", (0.10, 0.10, 0.14, 1))
    bump = model.material("CameraBump", (0.25, 0.25, 0.30, 1))
    outline = g.rounded_outline(PHONE_W, PHONE_H, 14, 4)
    body = g.slab(outline, 0.6, PHONE_T)
    glass = g.slab(g.rounded_outline(PHONE_W - 6, PHONE_H - 6, 11, 4), 0.0, 0.6, top=False)
    cam = g.slab(g.rounded_outline(34, 34, 9, 3), PHONE_T, PHONE_T + 2.5).transformed(
        offset=(-26, 0, 72))
    lenses = g.frustum(5, 5, PHONE_T + 2.5, PHONE_T + 3.6, 10).transformed(offset=(-33, 0, 79))
    lenses.extend(g.frustum(5, 5, PHONE_T + 2.5, PHONE_T + 3.6, 10).transformed(offset=(-19, 0, 65)))
    lenses.extend(g.frustum(2.5, 2.5, PHONE_T + 2.5, PHONE_T + 3.2, 8).transformed(offset=(-19, 0, 79)))
    model.roots = [Node("PhoneBody", body, cover), Node("PhoneScreen", glass, screen),
                   Node("PhoneCamera", cam, bump), Node("PhoneLenses", lenses, lens)]
    return model


def bag():
    model = Model()
    colour = model.material("Bag", (0.95, 0.55, 0.75, 1))
    trim = model.material("BagTrim", (0.55, 0.32, 0.22, 1))
    metal = model.material("BagMetal", METAL)
    outline = [(-85, -62), (85, -62), (92, -50), (75, BAG_TOP), (-75, BAG_TOP), (-92, -50)]
    body = g.slab(outline, 0, 30)
    band = g.slab([(-76, BAG_TOP - 16), (76, BAG_TOP - 16), (75, BAG_TOP), (-75, BAG_TOP)],
                  30, 31.5, bottom=False)
    handles = g.Mesh()
    for x in (-32, 32):
        handles.extend(g.torus(18, 3.2, 12, 6, 180, 0).transformed(rotate_x=90,
                                                                   offset=(x, 22, BAG_TOP - 2)))
    clasp = g.box((16, 3, 10), (0, 32, BAG_TOP - 8))
    model.roots = [Node("BagBody", body, colour), Node("BagBand", band, trim),
                   Node("BagHandles", handles, trim), Node("BagClasp", clasp, metal)]
    return model


def book():
    model = Model()
    cover = model.material("Book", (0.95, 0.55, 0.75, 1))
    model.image("Pages", pictures.pages())
    pages = model.material("BookPages", (1, 1, 1, 1), "Pages")
    gold = model.material("BookGold", (0.98, 0.80, 0.35, 1))
    back = g.box((BOOK_W, 3, BOOK_H), (0, 1.5, 0))
    front = g.box((BOOK_W, 3, BOOK_H), (0, 25.5, 0))
    spine = g.box((6, 27, BOOK_H), (-BOOK_W / 2 + 3, 13.5, 0))
    block = g.box((BOOK_W - 10, 21, BOOK_H - 8), (3, 13.5, 0))
    corners = g.Mesh()
    for x, z in ((BOOK_W / 2 - 7, BOOK_H / 2 - 7), (BOOK_W / 2 - 7, -BOOK_H / 2 + 7)):
        corners.extend(g.box((14, 1.2, 14), (x, 27.6, z)))
    model.roots = [Node("BookCover", back.extend(front).extend(spine), cover),
                   Node("BookPages", block, pages), Node("BookCorners", corners, gold)]
    return model


def keychain():
    """The keyring, a short chain and the clasp the charm hangs from."""
    model = Model()
    metal = model.material("Metal", METAL)
    charm = model.material("Charm", (1.0, 0.35, 0.45, 1))
    ring = g.torus(8, 1.6, 16, 6).transformed(rotate_x=90)
    chain = g.Mesh()
    for k in range(3):
        link = g.torus(3, 0.9, 10, 5)
        chain.extend(link.transformed(rotate_x=90 if k % 2 == 0 else 0, rotate_y=90 if k % 2 else 0,
                                      offset=(0, 0, 10 + 5 * k)))
    clasp = g.frustum(2.2, 2.2, -2, 2, 8).transformed(offset=(0, 0, 27))
    heart = g.Mesh()
    pts = []
    for k in range(24):
        t = 2 * math.pi * k / 24
        x = 16 * math.sin(t) ** 3
        z = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
        pts.append((x * 0.9, z * 0.9))
    heart = g.slab(pts, -2, 2).transformed(rotate_y=180, offset=(0, 0, 44))
    model.roots = [Node("KeyRing", ring, metal), Node("KeyChain", chain, metal),
                   Node("KeyClasp", clasp, metal), Node("KeyCharm", heart, charm)]
    return model
