#!/usr/bin/env python3
"""Writes the smooth pictures that boards are made from by downscaling and colour reduction.

    python3 tools/make_smooth_pictures.py [--root REPO]

Unlike the pixel art of make_pictures.py these are drawn the way a drawing program or a
camera gives pictures: gradients, soft glows and anti-aliased edges, thousands of
distinct colours. They go to content/pictures/smooth/<name>.png; tools/make_boards.sh
prepares them with --size and --colours. Output is deterministic (numpy and the PNG
writer of make_pictures.py; numpy is the Debian package python3-numpy).
"""
import argparse
import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_pictures import rgb_png, write  # noqa: E402


def smoothstep(edge0, edge1, x):
    t = np.clip((x - edge0) / (edge1 - edge0), 0.0, 1.0)
    return t * t * (3.0 - 2.0 * t)


def coverage(signed_distance):
    """Anti-aliased coverage of a shape from its signed distance in pixels (inside < 0)."""
    return np.clip(0.5 - signed_distance, 0.0, 1.0)


def blend(canvas, colour, amount):
    """Paints `colour` (an RGB triple or an H x W x 3 array, 0..255) over the canvas."""
    amount = amount[..., None]
    canvas[...] = canvas * (1.0 - amount) + np.asarray(colour, dtype=np.float64) * amount


def lerp(a, b, t):
    a = np.asarray(a, dtype=np.float64)
    b = np.asarray(b, dtype=np.float64)
    return a + (b - a) * t[..., None]


def to_rows(canvas):
    pixels = np.clip(np.rint(canvas), 0, 255).astype(np.uint8)
    return [[tuple(int(v) for v in p) for p in row] for row in pixels]


def landscape():
    """A valley at sunset: sky gradient, a sun with a glow, two mountain ranges, a meadow."""
    height, width = 320, 512
    y, x = np.mgrid[0:height, 0:width].astype(np.float64) + 0.5
    sky = lerp((38, 64, 140), (250, 180, 120), smoothstep(0, 230, y))
    canvas = sky.copy()
    sun_distance = np.hypot(x - 360, y - 150)
    blend(canvas, (255, 226, 150), 0.55 * np.exp(-((sun_distance - 30) / 55) ** 2) *
          (sun_distance > 30))
    blend(canvas, (255, 244, 200), coverage(sun_distance - 32))
    far = 175 - 38 * np.sin(x / 61.0 + 0.4) - 20 * np.sin(x / 23.0 + 1.3)
    blend(canvas, lerp((110, 100, 160), (150, 120, 170), smoothstep(120, 230, y)),
          coverage(far - y))
    near = 235 - 25 * np.sin(x / 90.0 + 2.0) - 9 * np.sin(x / 31.0)
    blend(canvas, lerp((60, 120, 70), (30, 80, 50), smoothstep(200, 320, y)), coverage(near - y))
    lake = np.hypot((x - 150) / 120.0, (y - 285) / 22.0) - 1.0
    blend(canvas, lerp((120, 150, 200), (70, 110, 170), smoothstep(265, 305, y)),
          coverage(lake * 22.0))
    return canvas


def badge():
    """A round badge with a soft shadow, a ring and a heart, on a cream background."""
    size = 384
    y, x = np.mgrid[0:size, 0:size].astype(np.float64) + 0.5
    canvas = np.empty((size, size, 3))
    canvas[...] = (246, 240, 226)
    centre = size / 2.0
    r = np.hypot(x - centre, y - centre)
    shadow = np.hypot(x - centre - 8, y - centre - 12)
    blend(canvas, (120, 100, 90), 0.45 * (1.0 - smoothstep(140, 178, shadow)))
    blend(canvas, (255, 255, 255), coverage(r - 160))
    disc = lerp((255, 150, 60), (200, 40, 60), smoothstep(0, 150, np.hypot(x - 150, y - 140)))
    blend(canvas, disc, coverage(r - 146))
    # The heart: two circles and the triangle below them, as one signed distance.
    hx = np.abs(x - centre) / 62.0
    hy = (centre + 10 - y) / 62.0
    lobes = np.hypot(hx - 0.5, hy - 0.35) - 0.55
    point = np.maximum(hx * 0.78 + (0.15 - hy) * 0.62 - 0.62, -hy - 1.0)
    heart = np.minimum(lobes, np.where(hy < 0.4, point, 1.0)) * 62.0
    blend(canvas, (255, 250, 245), coverage(heart))
    return canvas


PICTURES = [landscape, badge]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument("--root", default=os.path.dirname(here), help="repository root")
    args = parser.parse_args()
    folder = os.path.join(args.root, "content", "pictures", "smooth")
    for draw in PICTURES:
        canvas = draw()
        write(os.path.join(folder, draw.__name__ + ".png"), rgb_png(to_rows(canvas)))
        colours = len({tuple(p) for p in np.rint(canvas).reshape(-1, 3).tolist()})
        print(f"{draw.__name__}: {canvas.shape[1]} x {canvas.shape[0]}, {colours} colours")


if __name__ == "__main__":
    main()
