"""Capital letters as strokes, for the finish titles of tools/make_sprites.py: each glyph
is a width (in letter heights) and a list of polylines in a box from (0, 0) at its top left
to (width, 1)."""
import math


def _arc(cx, cy, rx, ry, start, end, steps=14):
    """Points along an ellipse from angle `start` to `end` (degrees, y down)."""
    return [(cx + rx * math.cos(math.radians(start + (end - start) * k / steps)),
             cy + ry * math.sin(math.radians(start + (end - start) * k / steps)))
            for k in range(steps + 1)]


GLYPHS = {
    "A": (0.78, [[(0, 1), (0.39, 0), (0.78, 1)], [(0.16, 0.64), (0.62, 0.64)]]),
    "B": (0.66, [[(0, 0), (0, 1)],
                 [(0, 0), (0.36, 0)] + _arc(0.36, 0.25, 0.25, 0.25, -90, 90) + [(0, 0.5)],
                 [(0, 0.5), (0.4, 0.5)] + _arc(0.4, 0.75, 0.26, 0.25, -90, 90) + [(0, 1)]]),
    "D": (0.74, [[(0, 0), (0, 1)],
                 [(0, 0), (0.26, 0)] + _arc(0.26, 0.5, 0.48, 0.5, -90, 90) + [(0, 1)]]),
    "E": (0.58, [[(0.58, 0), (0, 0), (0, 1), (0.58, 1)], [(0, 0.5), (0.48, 0.5)]]),
    "F": (0.56, [[(0.56, 0), (0, 0), (0, 1)], [(0, 0.5), (0.46, 0.5)]]),
    "G": (0.8, [_arc(0.4, 0.5, 0.4, 0.5, -45, -360), [(0.8, 0.55), (0.46, 0.55)]]),
    "I": (0.0, [[(0, 0), (0, 1)]]),
    "L": (0.54, [[(0, 0), (0, 1), (0.54, 1)]]),
    "M": (0.9, [[(0, 1), (0, 0), (0.45, 0.62), (0.9, 0), (0.9, 1)]]),
    "N": (0.74, [[(0, 1), (0, 0), (0.74, 1), (0.74, 0)]]),
    "O": (0.84, [_arc(0.42, 0.5, 0.42, 0.5, 0, 360, 28)]),
    "R": (0.68, [[(0, 1), (0, 0), (0.38, 0)] + _arc(0.38, 0.27, 0.27, 0.27, -90, 90) + [(0, 0.54)],
                 [(0.3, 0.54), (0.68, 1)]]),
    "S": (0.64, [_arc(0.32, 0.26, 0.32, 0.26, -25, -270) + _arc(0.32, 0.76, 0.32, 0.24, -90, 155)]),
    "T": (0.7, [[(0, 0), (0.7, 0)], [(0.35, 0), (0.35, 1)]]),
    "U": (0.72, [[(0, 0), (0, 0.62)] + _arc(0.36, 0.62, 0.36, 0.38, 180, 0) + [(0.72, 0)]]),
    "W": (1.04, [[(0, 0), (0.24, 1), (0.52, 0.28), (0.8, 1), (1.04, 0)]]),
    "Z": (0.64, [[(0, 0), (0.64, 0), (0, 1), (0.64, 1)]]),
    "!": (0.0, [[(0, 0), (0, 0.62)], [(0, 0.97), (0, 0.97)]]),
}
GAP = 0.34  # between letters, in letter heights


def layout(word):
    """The word's strokes laid out from x = 0, and its width, in letter heights."""
    strokes, x = [], 0.0
    for k, ch in enumerate(word):
        width, lines = GLYPHS[ch]
        if k:
            x += GAP
        strokes += [[(x + px, py) for px, py in line] for line in lines]
        x += width
    return strokes, x
