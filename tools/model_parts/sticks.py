"""The two sticks as a player sees them: a pen with one gem at its tip, and a pen whose wide
head holds three gems side by side.

Units are cube sizes. The origin is the point where the stick places its (middle) gem: the
gem's girdle is centred on it, its table facing up (+Y). The board is seen from straight
above with +Z up the screen and +X to the right, so the pen rises from the tip and leans
up and to the side on screen, away from the finger that drags it. The three-gem head lies
along X with the gems one cube apart, as the stick's side detectors are.

Each part is one mesh with the material of the same name; the gem meshes ("Gem" on the
one-gem stick, "Gems" on the three-gem stick) are white, for the game to tint.
"""
import math

from model_parts import geometry as g
from model_parts.glb import Model, Node

GEM_RADIUS = 0.36  # girdle radius: a gem a little smaller than the placed ones
GEM_CROWN = 0.13  # table height above the girdle
GEM_DEPTH = 0.3  # culet depth below the girdle
THREE_GEM_SPACING = 1.0

TILT = 55.0  # the pen's lean from straight up, in degrees
NIB_LENGTH = 0.55
FERRULE_LENGTH = 0.12
GRIP_LENGTH = 1.25
BARREL_LENGTH = 2.7
CAP_LENGTH = 0.25
BODY_RADIUS = 0.23
SEGMENTS = 12

METAL = (0.80, 0.82, 0.88, 1)
GRIP = (0.98, 0.94, 0.86, 1)
GEM_WHITE = (1, 1, 1, 1)


def gem(center=(0, 0, 0), sides=8):
    """A low brilliant cut: table on top, a crown down to the girdle, a pavilion to the
    culet, every facet flat."""
    cx, cy, cz = center
    m = g.Mesh()

    def ring(radius, y, half_step):
        out = []
        for k in range(sides):
            a = 2 * math.pi * (k + (0.5 if half_step else 0)) / sides
            out.append((cx + radius * math.cos(a), cy + y, cz + radius * math.sin(a)))
        return out

    table = ring(GEM_RADIUS * 0.55, GEM_CROWN, False)
    girdle = ring(GEM_RADIUS, 0.0, True)
    culet = (cx, cy - GEM_DEPTH, cz)
    top = (cx, cy + GEM_CROWN, cz)
    for k in range(sides):
        n = (k + 1) % sides
        m.tri(top, table[k], table[n], outward=(0, 1, 0))
        # The crown: a kite per table edge, and a triangle per girdle corner between them.
        out = g.norm(g.sub(girdle[k], (cx, cy, cz)))
        m.tri(table[k], girdle[k], table[n], outward=g.add(out, (0, 1, 0)))
        out_n = g.norm(g.sub(table[n], (cx, cy + GEM_CROWN, cz)))
        m.tri(table[n], girdle[k], girdle[n], outward=g.add(out_n, (0, 0.5, 0)))
        m.tri(girdle[k], culet, girdle[n], outward=g.add(out_n, (0, -0.5, 0)))
    return m


def bezel(center=(0, 0, 0)):
    """A thin metal ring round a gem's girdle, so the gem stands out over blocks of its
    own colour."""
    return g.torus(GEM_RADIUS + 0.02, 0.045, 20, 5).transformed(rotate_x=90, offset=center)


def along_pen(mesh, start, turn):
    """A part built along +Y from the pen's contact point, tilted by TILT and turned
    `turn` degrees from up the screen toward its right, then moved to start."""
    return mesh.transformed(rotate_x=TILT, rotate_y=turn, offset=start)


def pen_parts(start, turn, colour, cap_colour, model, bezels):
    """The nib (with the gems' bezels), grip, barrel and cap of a pen whose nib touches
    start."""
    nib = g.frustum(0.05, 0.15, 0, NIB_LENGTH, SEGMENTS)
    at = NIB_LENGTH
    nib.extend(g.frustum(0.19, 0.19, at, at + FERRULE_LENGTH, SEGMENTS))
    at += FERRULE_LENGTH
    grip = g.frustum(BODY_RADIUS - 0.01, BODY_RADIUS, at, at + GRIP_LENGTH, SEGMENTS)
    at += GRIP_LENGTH
    barrel = g.frustum(BODY_RADIUS, BODY_RADIUS, at, at + BARREL_LENGTH, SEGMENTS)
    at += BARREL_LENGTH
    # A clip along the barrel, on the side that faces up.
    barrel.extend(g.box((0.06, 0.04, 1.4), (0, 0, 0)).transformed(
        rotate_x=-90, offset=(0, at - 0.9, -(BODY_RADIUS + 0.02))))
    cap = g.frustum(BODY_RADIUS + 0.01, BODY_RADIUS * 0.6, at, at + CAP_LENGTH, SEGMENTS)
    nib = along_pen(nib, start, turn)
    for b in bezels:
        nib.extend(b)
    return [Node("Nib", nib, model.material("Nib", METAL)),
            Node("Grip", along_pen(grip, start, turn), model.material("Grip", GRIP)),
            Node("Barrel", along_pen(barrel, start, turn), model.material("Barrel", colour)),
            Node("Cap", along_pen(cap, start, turn), model.material("Cap", cap_colour))]


def single():
    """The one-gem stick: the nib touches its gem's crown on the side the pen leans to."""
    model = Model()
    turn = 35.0
    lean = (math.sin(math.radians(turn)), 0, math.cos(math.radians(turn)))
    contact = g.add((0, GEM_CROWN * 0.7, 0), g.scale(lean, GEM_RADIUS * 0.55))
    parts = pen_parts(contact, turn, (0.95, 0.70, 0.25, 1), (0.85, 0.42, 0.15, 1), model,
                      [bezel()])
    model.roots = parts + [Node("Gem", gem(), model.material("Gem", GEM_WHITE))]
    return model


def triple():
    """The three-gem stick: a head along X holds the gems by their upper edges (on
    screen), and the pen rises from the head's middle."""
    model = Model()
    turn = 12.0
    head_colour = (0.22, 0.36, 0.72, 1)
    half = THREE_GEM_SPACING + GEM_RADIUS + 0.08
    depth = 0.3
    behind = GEM_RADIUS + depth / 2 - 0.12  # the head covers the gems' upper rims
    head = g.slab(g.rounded_outline(2 * half, depth, 0.12, 3), GEM_CROWN * 0.4, GEM_CROWN + 0.09)
    head = head.transformed(offset=(0, 0, behind))
    gems = g.Mesh()
    places = [(x, 0, 0) for x in (-THREE_GEM_SPACING, 0.0, THREE_GEM_SPACING)]
    for place in places:
        gems.extend(gem(place))
    contact = (0, GEM_CROWN + 0.05, behind)
    parts = pen_parts(contact, turn, (0.35, 0.55, 0.90, 1), head_colour, model,
                      [bezel(place) for place in places])
    model.roots = parts + [Node("Head", head, model.material("Head", head_colour)),
                           Node("Gems", gems, model.material("Gem", GEM_WHITE))]
    return model
