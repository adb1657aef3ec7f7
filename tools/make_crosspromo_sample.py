#!/usr/bin/env python3
"""Writes the sample cross-promotion catalogue and its creatives that the demo catalogue
server (tools/crosspromo_server.py) serves: three made-up games of the makers, each with a
portrait and a landscape interstitial and a banner, drawn here from simple shapes and a
blocky font. The catalogue also lists this game itself, which the game passes over.

    python3 tools/make_crosspromo_sample.py [--root REPO]

Output goes to tools/crosspromo_sample/: catalogue.json (its addresses begin with "{base}",
which the server replaces with its own address) and the PNG creatives. Output is
deterministic. Standard library only.
"""
import argparse
import json
import math
import os
import struct
import zlib

GAMES = [
    # store id, title, background top, background bottom, accent, shape
    ("com.brightpebble.bubblegarden", "BUBBLE GARDEN", (126, 214, 170), (40, 140, 120),
     (255, 122, 162), "bubbles"),
    ("com.brightpebble.tiletumble", "TILE TUMBLE", (110, 170, 250), (40, 70, 170),
     (255, 170, 60), "tiles"),
    ("com.brightpebble.starchef", "STAR CHEF", (190, 120, 230), (80, 40, 140),
     (255, 214, 70), "stars"),
]
OWN_ID = "com.brightpebble.gempaint"

FONT = {
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "B": ["11110", "10001", "10001", "11110", "10001", "10001", "11110"],
    "C": ["01111", "10000", "10000", "10000", "10000", "10000", "01111"],
    "D": ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "F": ["11111", "10000", "10000", "11110", "10000", "10000", "10000"],
    "G": ["01111", "10000", "10000", "10011", "10001", "10001", "01111"],
    "H": ["10001", "10001", "10001", "11111", "10001", "10001", "10001"],
    "I": ["11111", "00100", "00100", "00100", "00100", "00100", "11111"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "M": ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    "N": ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "P": ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "U": ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    "W": ["10001", "10001", "10001", "10101", "10101", "11011", "10001"],
    "Y": ["10001", "10001", "01010", "00100", "00100", "00100", "00100"],
    "!": ["00100", "00100", "00100", "00100", "00100", "00000", "00100"],
    " ": ["00000"] * 7,
}


class Canvas:
    def __init__(self, width, height):
        self.w, self.h = width, height
        self.px = bytearray(width * height * 3)

    def put(self, x, y, colour, alpha=1.0):
        if 0 <= x < self.w and 0 <= y < self.h:
            i = (y * self.w + x) * 3
            if alpha >= 1.0:
                self.px[i:i + 3] = bytes(colour)
            else:
                for k in range(3):
                    self.px[i + k] = int(self.px[i + k] * (1 - alpha) + colour[k] * alpha + 0.5)

    def gradient(self, top, bottom):
        for y in range(self.h):
            t = y / max(1, self.h - 1)
            row = bytes(int(top[k] * (1 - t) + bottom[k] * t + 0.5) for k in range(3)) * self.w
            self.px[y * self.w * 3:(y + 1) * self.w * 3] = row

    def circle(self, cx, cy, r, colour, alpha=1.0):
        for y in range(int(cy - r), int(cy + r) + 1):
            dy = y + 0.5 - cy
            if dy * dy > r * r:
                continue
            half = math.sqrt(r * r - dy * dy)
            for x in range(int(cx - half), int(cx + half) + 1):
                self.put(x, y, colour, alpha)

    def rounded(self, x0, y0, x1, y1, radius, colour, alpha=1.0):
        for y in range(int(y0), int(y1)):
            for x in range(int(x0), int(x1)):
                dx = max(x0 + radius - x - 0.5, 0, x + 0.5 - (x1 - radius))
                dy = max(y0 + radius - y - 0.5, 0, y + 0.5 - (y1 - radius))
                if dx * dx + dy * dy <= radius * radius:
                    self.put(x, y, colour, alpha)

    def polygon(self, points, colour, alpha=1.0):
        ys = [p[1] for p in points]
        for y in range(int(min(ys)), int(max(ys)) + 1):
            yc = y + 0.5
            xs = []
            for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
                if (ay <= yc < by) or (by <= yc < ay):
                    xs.append(ax + (yc - ay) * (bx - ax) / (by - ay))
            xs.sort()
            for a, b in zip(xs[::2], xs[1::2]):
                for x in range(int(a + 0.5), int(b + 0.5)):
                    self.put(x, y, colour, alpha)

    def text(self, words, cx, cy, scale, colour, shadow=None):
        width = (len(words) * 6 - 1) * scale
        x0 = int(cx - width / 2)
        y0 = int(cy - 3.5 * scale)
        if shadow:
            self.text_at(words, x0 + max(2, scale // 3), y0 + max(2, scale // 3), scale, shadow)
        self.text_at(words, x0, y0, scale, colour)

    def text_at(self, words, x0, y0, scale, colour):
        for n, ch in enumerate(words):
            rows = FONT[ch]
            for gy, row in enumerate(rows):
                for gx, bit in enumerate(row):
                    if bit == "1":
                        x = x0 + (n * 6 + gx) * scale
                        y = y0 + gy * scale
                        for yy in range(y, y + scale):
                            for xx in range(x, x + scale):
                                self.put(xx, yy, colour)

    def png(self):
        raw = b"".join(b"\x00" + bytes(self.px[y * self.w * 3:(y + 1) * self.w * 3])
                       for y in range(self.h))

        def chunk(kind, data):
            body = kind + data
            return (struct.pack(">I", len(data)) + body +
                    struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF))
        header = struct.pack(">IIBBBBB", self.w, self.h, 8, 2, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def star(cx, cy, outer, inner, turn=0.0):
    points = []
    for i in range(10):
        r = outer if i % 2 == 0 else inner
        a = math.pi / 2 + turn + i * math.pi / 5
        points.append((cx + r * math.cos(a), cy - r * math.sin(a)))
    return points


def decorate(c, shape, accent, scale):
    """Shapes scattered over the background, in the game's own kind."""
    light = (255, 255, 255)
    seed = 12345
    for i in range(14):
        seed = (seed * 1103515245 + 12345) % 2 ** 31
        x = seed % c.w
        seed = (seed * 1103515245 + 12345) % 2 ** 31
        y = seed % c.h
        size = scale * (18 + (i * 7) % 26)
        colour = accent if i % 3 == 0 else light
        if shape == "bubbles":
            c.circle(x, y, size, colour, 0.35)
        elif shape == "tiles":
            c.rounded(x - size, y - size, x + size, y + size, size * 0.3, colour, 0.3)
        else:
            c.polygon(star(x, y, size * 1.2, size * 0.5, i * 0.3), colour, 0.35)


def emblem(c, shape, accent, cx, cy, size):
    c.circle(cx, cy + size * 0.06, size, (0, 0, 0), 0.18)
    c.circle(cx, cy, size, (255, 255, 255))
    c.circle(cx, cy, size * 0.88, accent)
    if shape == "bubbles":
        c.circle(cx - size * 0.25, cy + size * 0.1, size * 0.35, (255, 255, 255), 0.9)
        c.circle(cx + size * 0.3, cy - size * 0.25, size * 0.25, (255, 255, 255), 0.8)
        c.circle(cx + size * 0.2, cy + size * 0.4, size * 0.15, (255, 255, 255), 0.7)
    elif shape == "tiles":
        for dx, dy in ((-1, -1), (1, -1), (-1, 1), (1, 1)):
            x, y = cx + dx * size * 0.25, cy + dy * size * 0.25
            c.rounded(x - size * 0.2, y - size * 0.2, x + size * 0.2, y + size * 0.2,
                      size * 0.06, (255, 255, 255), 0.92)
    else:
        c.polygon(star(cx, cy, size * 0.6, size * 0.26), (255, 255, 255))


def play_button(c, cx, cy, width, height, accent, scale):
    c.rounded(cx - width / 2, cy - height / 2 + 8 * scale, cx + width / 2,
              cy + height / 2 + 8 * scale, height / 2, (0, 0, 0), 0.2)
    c.rounded(cx - width / 2, cy - height / 2, cx + width / 2, cy + height / 2, height / 2,
              accent)
    c.text("PLAY NOW!", cx, cy, max(2, int(min(height / 11, width * 0.8 / 53))),
           (255, 255, 255), (0, 0, 0))


def interstitial(game, width, height):
    _, title, top, bottom, accent, shape = game
    c = Canvas(width, height)
    c.gradient(top, bottom)
    s = min(width, height) / 540
    decorate(c, shape, accent, s)
    portrait = height > width
    if portrait:
        emblem(c, shape, accent, width / 2, height * 0.36, 170 * s)
        c.text(title, width / 2, height * 0.64, max(3, int(width / (len(title) * 6.6))),
               (255, 255, 255), (0, 0, 0))
        c.text("FREE", width / 2, height * 0.72, int(6 * s), accent, (0, 0, 0))
        play_button(c, width / 2, height * 0.85, 360 * s, 96 * s, accent, s)
    else:
        emblem(c, shape, accent, width * 0.27, height / 2, 170 * s)
        c.text(title, width * 0.68, height * 0.34, max(3, int(width * 0.5 / (len(title) * 6))),
               (255, 255, 255), (0, 0, 0))
        c.text("FREE", width * 0.68, height * 0.52, int(6 * s), accent, (0, 0, 0))
        play_button(c, width * 0.68, height * 0.74, 360 * s, 96 * s, accent, s)
    return c.png()


def banner(game, width, height):
    _, title, top, bottom, accent, shape = game
    c = Canvas(width, height)
    c.gradient(top, bottom)
    decorate(c, shape, accent, height / 400)
    emblem(c, shape, accent, height * 0.6, height / 2, height * 0.4)
    left, right = height * 1.1, width - height * 2.2
    c.text(title, (left + right) / 2, height / 2,
           max(2, int(min(height / 14, (right - left) / (len(title) * 6)))), (255, 255, 255),
           (0, 0, 0))
    c.rounded(width - height * 2.1, height * 0.22, width - height * 0.2, height * 0.78,
              height * 0.28, accent)
    c.text("PLAY", width - height * 1.15, height / 2, max(2, int(height / 20)),
           (255, 255, 255))
    return c.png()


def catalogue():
    def entry(store_id, kind, index):
        return {"storeID": store_id,
                "portraitImagePath": "{base}/creatives/%s_%d_portrait.png" % (kind, index),
                "landscapeImagePath": "{base}/creatives/%s_%d_landscape.png" % (kind, index)}
    interstitials = [entry(g[0], "interstitial", i) for i, g in enumerate(GAMES)]
    banners = [entry(g[0], "banner", i) for i, g in enumerate(GAMES)]
    # This game itself is listed too; it never promotes itself.
    interstitials.insert(1, entry(OWN_ID, "interstitial", 9))
    return {"interstitialGamesList": {"interstitialDataList": interstitials},
            "bannerGamesList": {"bannerRefreshTime": 4, "bannerDataList": banners}}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(__file__), ".."))
    args = parser.parse_args()
    folder = os.path.join(args.root, "tools", "crosspromo_sample")
    os.makedirs(os.path.join(folder, "creatives"), exist_ok=True)
    files = {"catalogue.json": (json.dumps(catalogue(), indent=2) + "\n").encode("utf-8")}
    for i, game in enumerate(GAMES):
        files["creatives/interstitial_%d_portrait.png" % i] = interstitial(game, 540, 960)
        files["creatives/interstitial_%d_landscape.png" % i] = interstitial(game, 960, 540)
        files["creatives/banner_%d_portrait.png" % i] = banner(game, 640, 100)
        files["creatives/banner_%d_landscape.png" % i] = banner(game, 640, 100)
    for name, data in sorted(files.items()):
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)
    return 0


if __name__ == "__main__":
    raise SystemExit(main())
