#!/usr/bin/python3
"""Writes the interface sprites of the main scene to content/sprites/ui/.

    /usr/bin/python3 tools/make_sprites.py [--root REPO]   (Debian python3-numpy)

Soft rounded panels and buttons, round icon buttons, the speech bubble, the stick buttons
(chosen and not chosen), the loading bar, the finish titles (a word in capitals drawn from
the strokes of tools/sprite_letters.py) and the stars of the finish panel's star bar (a
hollow and the gold star that fills it). Each picture is drawn at
the size it is shown at on the 1080 x 1920 reference screen (or half of it for the large plain panels), anti-aliased
by supersampling a signed distance. Deterministic; needs numpy.
"""
import argparse
import math
import os
import struct
import zlib

import numpy as np

import sprite_letters as letters

SS = 2  # samples per pixel side

# The finish titles: a word and the top and bottom colours of its pill.
TITLES = [("GREAT!", ((150, 220, 120), (60, 170, 90))),
          ("AWESOME!", ((255, 150, 200), (235, 80, 150))),
          ("BEAUTIFUL!", ((255, 210, 110), (245, 140, 50))),
          ("AMAZING!", ((190, 150, 255), (120, 80, 230))),
          ("WONDERFUL!", ((150, 200, 255), (90, 120, 240)))]


def write_png(path, rgba):
    h, w, _ = rgba.shape
    raw = b"".join(b"\x00" + rgba[y].tobytes() for y in range(h))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    data = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
    with open(path, "wb") as f:
        f.write(data)


class Canvas:
    """Premultiplied-free RGBA float canvas with shapes given as distance functions."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        ys, xs = np.mgrid[0:h * SS, 0:w * SS]
        self.x = (xs + 0.5) / SS
        self.y = (ys + 0.5) / SS
        self.rgb = np.zeros((h * SS, w * SS, 3))
        self.a = np.zeros((h * SS, w * SS))

    def fill(self, mask, color, alpha=1.0):
        c = np.array(color[:3], dtype=float) / 255.0
        a = mask * alpha * (color[3] / 255.0 if len(color) > 3 else 1.0)
        out_a = a + self.a * (1 - a)
        safe = np.where(out_a > 0, out_a, 1)
        self.rgb = (c * a[..., None] + self.rgb * (self.a * (1 - a))[..., None]) / safe[..., None]
        self.a = out_a

    def gradient(self, mask, top, bottom):
        t = (self.y / self.h)[..., None]
        c = (np.array(top, float) * (1 - t) + np.array(bottom, float) * t)
        a = mask
        out_a = a + self.a * (1 - a)
        safe = np.where(out_a > 0, out_a, 1)
        self.rgb = (c / 255.0 * a[..., None] + self.rgb * (self.a * (1 - a))[..., None]) / safe[..., None]
        self.a = out_a

    def rrect(self, x0, y0, x1, y1, r):
        cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
        hx, hy = (x1 - x0) / 2 - r, (y1 - y0) / 2 - r
        dx = np.maximum(np.abs(self.x - cx) - hx, 0)
        dy = np.maximum(np.abs(self.y - cy) - hy, 0)
        d = np.sqrt(dx * dx + dy * dy) - r
        inner = np.minimum(np.maximum(np.abs(self.x - cx) - hx, np.abs(self.y - cy) - hy), 0)
        return ((d + inner) <= 0).astype(float)

    def circle(self, cx, cy, r):
        return (((self.x - cx) ** 2 + (self.y - cy) ** 2) <= r * r).astype(float)

    def polygon(self, pts):
        inside = np.zeros_like(self.x, dtype=bool)
        n = len(pts)
        for i in range(n):
            x1, y1 = pts[i]
            x2, y2 = pts[(i + 1) % n]
            cond = ((y1 > self.y) != (y2 > self.y))
            xint = (x2 - x1) * (self.y - y1) / ((y2 - y1) if y2 != y1 else 1e-9) + x1
            inside ^= cond & (self.x < xint)
        return inside.astype(float)

    def segment(self, x1, y1, x2, y2, width):
        px, py = self.x - x1, self.y - y1
        dx, dy = x2 - x1, y2 - y1
        t = np.clip((px * dx + py * dy) / (dx * dx + dy * dy), 0, 1)
        d = np.hypot(px - t * dx, py - t * dy)
        return (d <= width / 2).astype(float)

    def image(self):
        rgb = self.rgb.reshape(self.h, SS, self.w, SS, 3)
        a = self.a.reshape(self.h, SS, self.w, SS)
        a_mean = a.mean(axis=(1, 3))
        weighted = (rgb * a[..., None]).mean(axis=(1, 3))
        safe = np.where(a_mean > 0, a_mean, 1)
        col = weighted / safe[..., None]
        out = np.dstack([np.clip(col * 255 + 0.5, 0, 255), np.clip(a_mean * 255 + 0.5, 0, 255)])
        return out.astype(np.uint8)


def button(w, h, top, bottom, shadow=(0, 0, 0, 60)):
    c = Canvas(w, h)
    r = h * 0.42
    c.fill(c.rrect(4, 10, w - 4, h - 2, r), shadow)
    c.gradient(c.rrect(4, 2, w - 4, h - 10, r), top, bottom)
    c.fill(c.rrect(w * 0.08, 8, w * 0.92, h * 0.38, r * 0.6), (255, 255, 255, 70))
    return c


def round_button(d, top, bottom):
    c = Canvas(d, d)
    c.fill(c.circle(d / 2, d / 2 + 4, d / 2 - 4), (0, 0, 0, 60))
    c.gradient(c.circle(d / 2, d / 2 - 2, d / 2 - 6), top, bottom)
    return c


def draw_play(c, d):
    c.fill(c.polygon([(d * 0.40, d * 0.30), (d * 0.40, d * 0.70), (d * 0.72, d * 0.50)]),
           (255, 255, 255, 255))


def draw_gear(c, d, color=(255, 255, 255, 255)):
    cx, cy = d / 2, d / 2 - 2
    teeth = np.zeros_like(c.x)
    for k in range(8):
        ang = k * math.pi / 4
        x2, y2 = cx + math.cos(ang) * d * 0.27, cy + math.sin(ang) * d * 0.27
        teeth = np.maximum(teeth, c.segment(cx, cy, x2, y2, d * 0.12))
    body = np.maximum(teeth, c.circle(cx, cy, d * 0.2))
    hole = c.circle(cx, cy, d * 0.09)
    c.fill(body * (1 - hole), color)


def draw_gallery(c, d):
    c.fill(c.rrect(d * 0.24, d * 0.28, d * 0.76, d * 0.70, d * 0.05), (255, 255, 255, 255))
    c.fill(c.rrect(d * 0.29, d * 0.33, d * 0.71, d * 0.65, d * 0.02), (120, 90, 200, 255))
    c.fill(c.polygon([(d * 0.30, d * 0.64), (d * 0.45, d * 0.45), (d * 0.58, d * 0.64)]),
           (255, 255, 255, 255))
    c.fill(c.polygon([(d * 0.50, d * 0.64), (d * 0.60, d * 0.52), (d * 0.70, d * 0.64)]),
           (230, 220, 255, 255))
    c.fill(c.circle(d * 0.62, d * 0.41, d * 0.04), (255, 230, 120, 255))


def draw_check(c, d):
    c.fill(np.maximum(c.segment(d * 0.30, d * 0.50, d * 0.45, d * 0.65, d * 0.10),
                      c.segment(d * 0.45, d * 0.65, d * 0.72, d * 0.36, d * 0.10)),
           (255, 255, 255, 255))


def draw_close(c, d):
    c.fill(np.maximum(c.segment(d * 0.33, d * 0.33, d * 0.67, d * 0.67, d * 0.10),
                      c.segment(d * 0.67, d * 0.33, d * 0.33, d * 0.67, d * 0.10)),
           (255, 255, 255, 255))


def draw_restart(c, d):
    cx, cy, r = d / 2, d / 2 - 2, d * 0.2
    ring = c.circle(cx, cy, r + d * 0.05) * (1 - c.circle(cx, cy, r - d * 0.05))
    gap = c.polygon([(cx, cy), (cx + d, cy - d * 0.2), (cx + d, cy - d)])
    c.fill(ring * (1 - gap), (255, 255, 255, 255))
    c.fill(c.polygon([(cx + r * 0.55, cy - r - d * 0.13), (cx + r * 1.35, cy - r * 0.55),
                      (cx + r * 0.25, cy - r * 0.15)]), (255, 255, 255, 255))


def draw_magnifier(c, d):
    cx, cy, r = d * 0.44, d * 0.42, d * 0.17
    ring = c.circle(cx, cy, r + d * 0.05) * (1 - c.circle(cx, cy, r - d * 0.02))
    handle = c.segment(cx + r * 0.8, cy + r * 0.8, d * 0.72, d * 0.72, d * 0.11)
    c.fill(np.maximum(ring, handle), (255, 255, 255, 255))
    c.fill(c.circle(cx, cy, r - d * 0.02), (255, 255, 255, 70))


def stick_button(single, active):
    d = 220
    c = Canvas(d, d)
    ring = (255, 200, 60, 255) if active else (255, 255, 255, 200)
    c.fill(c.circle(d / 2, d / 2 + 4, d / 2 - 4), (0, 0, 0, 60))
    c.fill(c.circle(d / 2, d / 2, d / 2 - 6), ring)
    c.gradient(c.circle(d / 2, d / 2, d / 2 - 18), (255, 245, 250) if active else (235, 230, 240),
               (255, 214, 232) if active else (200, 195, 210))
    handle = (240, 150, 60, 255) if active else (170, 160, 180, 255)
    gem = (90, 200, 255, 255) if active else (150, 150, 165, 255)
    c.fill(c.segment(d * 0.62, d * 0.22, d * 0.46, d * 0.62, d * 0.12), handle)
    if single:
        c.fill(c.circle(d * 0.43, d * 0.70, d * 0.08), gem)
    else:
        for k in (-1, 0, 1):
            c.fill(c.circle(d * 0.43 + k * d * 0.15, d * 0.72, d * 0.065), gem)
    return c


def bubble():
    w, h = 900, 380
    c = Canvas(w, h)
    c.fill(c.rrect(10, 16, w - 10, h - 70, 90), (0, 0, 0, 40))
    c.fill(c.polygon([(w * 0.44, h - 84), (w * 0.56, h - 84), (w * 0.50, h - 12)]), (0, 0, 0, 40))
    c.fill(c.rrect(10, 6, w - 10, h - 80, 90), (255, 255, 255, 255))
    c.fill(c.polygon([(w * 0.44, h - 90), (w * 0.56, h - 90), (w * 0.50, h - 22)]),
           (255, 255, 255, 255))
    return c


def panel(w, h, top, bottom, radius=60):
    c = Canvas(w, h)
    c.fill(c.rrect(0, 8, w, h, radius), (0, 0, 0, 50))
    c.gradient(c.rrect(0, 0, w, h - 8, radius), top, bottom)
    return c


def bar_back():
    c = Canvas(800, 80)
    c.fill(c.rrect(0, 0, 800, 80, 40), (255, 255, 255, 90))
    c.fill(c.rrect(8, 8, 792, 72, 32), (90, 50, 130, 200))
    return c


def bar_fill():
    c = Canvas(784, 64)
    c.gradient(c.rrect(0, 0, 784, 64, 32), (255, 236, 120), (255, 150, 60))
    c.fill(c.rrect(20, 6, 764, 24, 9), (255, 255, 255, 90))
    return c


def backdrop():
    """The loading screen's full-screen backdrop: a soft violet to pink gradient with dots."""
    c = Canvas(270, 480)
    c.gradient(c.rrect(-10, -10, 280, 490, 1), (126, 87, 214), (236, 112, 170))
    rng = np.random.RandomState(7)
    for _ in range(26):
        x, y, r = rng.uniform(0, 270), rng.uniform(0, 480), rng.uniform(3, 12)
        c.fill(c.circle(x, y, r), (255, 255, 255, 40))
    return c


def hand_hint():
    d = 200
    c = Canvas(d, d)
    skin = (255, 214, 180, 255)
    c.fill(c.rrect(d * 0.38, d * 0.12, d * 0.52, d * 0.6, d * 0.07), skin)
    c.fill(c.rrect(d * 0.30, d * 0.45, d * 0.74, d * 0.86, d * 0.13), skin)
    for k in range(3):
        c.fill(c.rrect(d * (0.52 + 0.075 * k), d * 0.40, d * (0.6 + 0.075 * k), d * 0.58, d * 0.04),
               skin)
    c.fill(c.circle(d * 0.45, d * 0.12, d * 0.1) * (1 - c.circle(d * 0.45, d * 0.12, d * 0.07)),
           (255, 255, 255, 220))
    return c


def star_points(cx, cy, outer, inner=None):
    inner = outer * 0.45 if inner is None else inner
    pts = []
    for k in range(10):
        r = outer if k % 2 == 0 else inner
        a = math.radians(-90 + 36 * k)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def word_distance(c, word, left, top, height):
    """The distance from every sample to the word's strokes (letters.GLYPHS), in pixels."""
    strokes, _ = letters.layout(word)
    d = np.full(c.x.shape, 1e9)
    for line in strokes:
        points = [(left + x * height, top + y * height) for x, y in line]
        if len(points) == 1:
            points = points * 2
        for (x1, y1), (x2, y2) in zip(points, points[1:]):
            px, py = c.x - x1, c.y - y1
            dx, dy = x2 - x1, y2 - y1
            length = dx * dx + dy * dy
            t = np.clip((px * dx + py * dy) / length, 0, 1) if length > 0 else 0
            d = np.minimum(d, np.hypot(px - t * dx, py - t * dy))
    return d


def title(word, colours):
    """A finish title: the word in white capitals with a dark rim on a soft pill."""
    w, h = 900, 240
    c = Canvas(w, h)
    c.fill(c.rrect(0, 10, w, h, 110), (0, 0, 0, 50))
    c.gradient(c.rrect(0, 0, w, h - 10, 110), colours[0], colours[1])
    c.fill(c.rrect(w * 0.06, 12, w * 0.94, h * 0.36, 60), (255, 255, 255, 60))
    _, width = letters.layout(word)
    height = min(118.0, 700.0 / width)
    stroke = height * 0.22
    left = (w - width * height) / 2
    top = (h - 10 - height) / 2
    rim = tuple(int(v * 0.55) for v in colours[1])
    d = word_distance(c, word, left, top + 5, height)
    c.fill((d <= stroke / 2 + 9).astype(float), (0, 0, 0, 70))
    d = word_distance(c, word, left, top, height)
    c.fill((d <= stroke / 2 + 9).astype(float), rim)
    c.fill((d <= stroke / 2).astype(float), (255, 255, 255, 255))
    return c


def star_socket():
    """A star of the finish panel's star bar before it fills: a pale hollow."""
    d = 130
    c = Canvas(d, d)
    c.fill(c.polygon(star_points(d / 2, d / 2 + 5, d * 0.47)), (0, 0, 0, 45))
    c.fill(c.polygon(star_points(d / 2, d / 2, d * 0.47)), (255, 255, 255, 230))
    c.fill(c.polygon(star_points(d / 2, d / 2, d * 0.36)), (215, 200, 235, 255))
    return c


def star_fill():
    """The gold star that fills a socket of the star bar."""
    d = 130
    c = Canvas(d, d)
    c.fill(c.polygon(star_points(d / 2, d / 2, d * 0.47)), (235, 140, 30, 255))
    c.gradient(c.polygon(star_points(d / 2, d / 2, d * 0.39)), (255, 240, 120), (255, 180, 40))
    c.fill(c.polygon(star_points(d * 0.42, d * 0.4, d * 0.12)), (255, 255, 255, 150))
    return c


def palette_frame():
    d = 150
    c = Canvas(d, d)
    ring = c.circle(d / 2, d / 2, d / 2 - 2) * (1 - c.circle(d / 2, d / 2, d / 2 - 14))
    c.fill(ring, (255, 210, 60, 255))
    return c


def sprites():
    out = {}
    out["play_button"] = button(600, 200, (120, 230, 110), (40, 170, 80))
    d = 170
    for name, top, bottom, icon in (
            ("gallery_button", (190, 140, 255), (120, 80, 220), draw_gallery),
            ("settings_button", (120, 200, 255), (60, 130, 230), draw_gear),
            ("done_button", (120, 230, 110), (40, 170, 80), draw_check),
            ("close_button", (255, 140, 150), (230, 70, 100), draw_close),
            ("restart_button", (255, 200, 90), (245, 140, 40), draw_restart),
            ("hint_button", (255, 190, 90), (240, 110, 60), draw_magnifier)):
        c = round_button(d, top, bottom)
        icon(c, d)
        out[name] = c
    c = round_button(d, (120, 230, 110), (40, 170, 80))
    draw_play(c, d)
    out["play_icon"] = c
    out["stick_single_on"] = stick_button(True, True)
    out["stick_single_off"] = stick_button(True, False)
    out["stick_triple_on"] = stick_button(False, True)
    out["stick_triple_off"] = stick_button(False, False)
    out["speech_bubble"] = bubble()
    out["palette_strip"] = panel(520, 120, (255, 255, 255), (240, 232, 250), 35)
    out["panel"] = panel(450, 550, (255, 255, 255), (238, 230, 252), 35)
    out["gallery_panel"] = panel(500, 750, (255, 255, 255), (238, 230, 252), 35)
    out["toggle_on"] = button(260, 110, (120, 230, 110), (40, 170, 80))
    out["toggle_off"] = button(260, 110, (210, 205, 220), (160, 155, 175))
    out["wide_button"] = button(560, 150, (190, 140, 255), (120, 80, 220))
    out["loading_bar_back"] = bar_back()
    out["loading_bar_fill"] = bar_fill()
    out["loading_backdrop"] = backdrop()
    out["hand_hint"] = hand_hint()
    for word, colours in TITLES:
        out["title_" + word.strip("!").lower()] = title(word, colours)
    out["star_socket"] = star_socket()
    out["star_fill"] = star_fill()
    out["palette_frame"] = palette_frame()
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(__file__), ".."))
    args = parser.parse_args()
    folder = os.path.join(args.root, "content", "sprites", "ui")
    os.makedirs(folder, exist_ok=True)
    for name, canvas in sorted(sprites().items()):
        write_png(os.path.join(folder, name + ".png"), canvas.image())


if __name__ == "__main__":
    main()
