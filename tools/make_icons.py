#!/usr/bin/python3
"""Draws the desktop icon, a cut gem on a rounded tile, for every hicolor size.

    /usr/bin/python3 tools/make_icons.py [--root REPO]   (Debian python3-numpy)

Writes packaging/icons/hicolor/<N>x<N>/apps/<id>.png with the game's identifier as the name.
Each size is drawn from the same shapes at its own resolution (no scaling of a large
picture), anti-aliased by the sprite script's supersampling. Deterministic.
"""
import argparse
import os

from make_sprites import Canvas, write_png

APP_ID = "com.brightpebble.gempaint"
SIZES = [16, 32, 48, 64, 128, 256, 512]


def icon(size):
    s = size / 512.0
    c = Canvas(size, size)

    def at(points):
        return [(x * s, y * s) for x, y in points]

    # The tile, with a soft shadow under it.
    c.fill(c.rrect(24 * s, 40 * s, 488 * s, 500 * s, 96 * s), (40, 10, 60, 90))
    c.gradient(c.rrect(24 * s, 16 * s, 488 * s, 480 * s, 96 * s), (255, 150, 205), (150, 80, 235))
    # The gem: a crown over a pavilion, each face its own shade.
    crown = [(136, 200), (196, 132), (316, 132), (376, 200)]
    table = [(196, 132), (316, 132), (286, 200), (226, 200)]
    left = [(136, 200), (226, 200), (256, 408)]
    middle = [(226, 200), (286, 200), (256, 408)]
    right = [(286, 200), (376, 200), (256, 408)]
    c.fill(c.polygon(at(crown)), (120, 230, 255))
    c.fill(c.polygon(at(table)), (200, 250, 255))
    c.fill(c.polygon(at(left)), (40, 150, 230))
    c.fill(c.polygon(at(middle)), (80, 190, 245))
    c.fill(c.polygon(at(right)), (20, 110, 200))
    # A sparkle on the table's corner.
    if size >= 32:
        c.fill(c.polygon(at([(332, 92), (342, 120), (370, 130), (342, 140), (332, 168),
                             (322, 140), (294, 130), (322, 120)])), (255, 255, 255))
    return c


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(__file__), ".."))
    args = parser.parse_args()
    for size in SIZES:
        folder = os.path.join(args.root, "packaging", "icons", "hicolor", f"{size}x{size}", "apps")
        os.makedirs(folder, exist_ok=True)
        write_png(os.path.join(folder, APP_ID + ".png"), icon(size).image())


if __name__ == "__main__":
    main()
