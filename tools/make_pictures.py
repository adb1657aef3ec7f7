#!/usr/bin/env python3
"""Writes the pixel-art pictures that boards are made from, and the PNG test fixtures.

    python3 tools/make_pictures.py [--root REPO]

Pictures go to content/pictures/<name>.png, named for what they show (the name is the
word a customer uses: "I want a heart on my bag"). Each is 12 to 32 pixels a side,
fully opaque, with 3 to 9 exact colours; the background counts as one of them.
Fixtures for the PNG decoder go to tests/data/pictures/. Output is deterministic:
the same script always writes the same bytes. Standard library only.
"""
import argparse
import math
import os
import struct
import zlib

# ---------------------------------------------------------------- PNG writing


def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def _png(width, height, bit_depth, colour_type, scanlines, interlace=0, extra=()):
    """scanlines: the raw (already filtered) image data, before compression."""
    header = struct.pack(">IIBBBBB", width, height, bit_depth, colour_type, 0, 0, interlace)
    out = b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", header)
    for kind, data in extra:
        out += _chunk(kind, data)
    out += _chunk(b"IDAT", zlib.compress(bytes(scanlines), 9))
    return out + _chunk(b"IEND", b"")


def _rows_filtered(rows):
    """Filter type 0 (none) in front of every row of bytes."""
    return b"".join(b"\x00" + bytes(row) for row in rows)


def rgb_png(pixels):
    """pixels: list of rows (top first) of (r, g, b) byte triples."""
    rows = [[v for p in row for v in p] for row in pixels]
    return _png(len(pixels[0]), len(pixels), 8, 2, _rows_filtered(rows))


def rgba_png(pixels):
    rows = [[v for p in row for v in p] for row in pixels]
    return _png(len(pixels[0]), len(pixels), 8, 6, _rows_filtered(rows))


def palette_png(indexes, palette, alphas=None, bit_depth=8):
    """indexes: rows of palette indexes; packs them at bit_depth (1, 2, 4 or 8)."""
    rows = []
    per_byte = 8 // bit_depth
    for row in indexes:
        packed = []
        for i in range(0, len(row), per_byte):
            byte = 0
            group = row[i:i + per_byte]
            for j, index in enumerate(group):
                byte |= index << (8 - bit_depth * (j + 1))
            packed.append(byte)
        rows.append(packed)
    extra = [(b"PLTE", bytes(v for p in palette for v in p))]
    if alphas is not None:
        extra.append((b"tRNS", bytes(alphas)))
    return _png(len(indexes[0]), len(indexes), bit_depth, 3, _rows_filtered(rows), extra=extra)


def grey16_png(values):
    rows = [[b for v in row for b in struct.pack(">H", v)] for row in values]
    return _png(len(values[0]), len(values), 16, 0, _rows_filtered(rows))


def grey_alpha_png(values):
    rows = [[b for p in row for b in p] for row in values]
    return _png(len(values[0]), len(values), 8, 4, _rows_filtered(rows))


ADAM7 = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2),
         (0, 1, 1, 2)]


def interlaced_rgb_png(pixels):
    height, width = len(pixels), len(pixels[0])
    data = b""
    for x0, y0, dx, dy in ADAM7:
        xs = range(x0, width, dx)
        ys = range(y0, height, dy)
        if not xs or not ys:
            continue
        data += _rows_filtered([[v for x in xs for v in pixels[y][x]] for y in ys])
    return _png(width, height, 8, 2, data, interlace=1)


# ---------------------------------------------------------------- drawing


class Canvas:
    """A grid of palette keys, row 0 at the top (as the picture is seen)."""

    def __init__(self, width, height, background):
        self.width, self.height = width, height
        self.cells = [[background] * width for _ in range(height)]

    def put(self, x, y, key):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.cells[y][x] = key

    def get(self, x, y):
        return self.cells[y][x]

    def each(self, inside, key):
        """Sets every pixel whose centre satisfies inside(px, py)."""
        for y in range(self.height):
            for x in range(self.width):
                if inside(x + 0.5, y + 0.5):
                    self.cells[y][x] = key

    def ellipse(self, cx, cy, rx, ry, key):
        self.each(lambda px, py: ((px - cx) / rx) ** 2 + ((py - cy) / ry) ** 2 <= 1.0, key)

    def rect(self, x0, y0, x1, y1, key):
        """Pixels x0 <= x < x1, y0 <= y < y1."""
        for y in range(max(0, y0), min(self.height, y1)):
            for x in range(max(0, x0), min(self.width, x1)):
                self.cells[y][x] = key

    def polygon(self, points, key):
        def inside(px, py):
            hit = False
            j = len(points) - 1
            for i, (xi, yi) in enumerate(points):
                xj, yj = points[j]
                if (yi > py) != (yj > py) and px < (xj - xi) * (py - yi) / (yj - yi) + xi:
                    hit = not hit
                j = i
            return hit

        self.each(inside, key)

    def line(self, x0, y0, x1, y1, key):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for s in range(steps + 1):
            t = s / steps
            self.put(round(x0 + (x1 - x0) * t), round(y0 + (y1 - y0) * t), key)

    def outline(self, shape_keys, outline_key):
        """Pixels of shape_keys with a 4-neighbour outside the shape (or at the
        border) become outline_key."""
        marks = []
        for y in range(self.height):
            for x in range(self.width):
                if self.cells[y][x] not in shape_keys:
                    continue
                for nx, ny in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
                    outside = not (0 <= nx < self.width and 0 <= ny < self.height)
                    if outside or self.cells[ny][nx] not in shape_keys:
                        marks.append((x, y))
                        break
        for x, y in marks:
            self.cells[y][x] = outline_key

    def mirror_left_to_right(self):
        for row in self.cells:
            for x in range(self.width // 2):
                row[self.width - 1 - x] = row[x]


def from_text(text):
    rows = [line.strip() for line in text.strip().splitlines()]
    canvas = Canvas(len(rows[0]), len(rows), rows[0][0])
    for y, row in enumerate(rows):
        if len(row) != canvas.width:
            raise ValueError(f"row {y} is {len(row)} wide, expected {canvas.width}: {row!r}")
        canvas.cells[y] = list(row)
    return canvas


# ---------------------------------------------------------------- the pictures


def heart():
    c = from_text("""
        ................
        ................
        ...KKKK..KKKK...
        ..KRRRRKKRRRRK..
        .KRRPPRRRRRRRRK.
        .KRPPRRRRRRRRRK.
        .KRPRRRRRRRRRRK.
        .KRRRRRRRRRRRRK.
        .KRRRRRRRRRRRRK.
        ..KRRRRRRRRRRK..
        ...KRRRRRRRRK...
        ....KRRRRRRK....
        .....KRRRRK.....
        ......KRRK......
        .......KK.......
        ................
    """)
    palette = {".": (255, 255, 255), "K": (122, 12, 28), "R": (228, 32, 52),
               "P": (255, 170, 185)}
    return c, palette


def star():
    c = Canvas(18, 18, "B")
    points = []
    for i in range(10):
        angle = -math.pi / 2 + i * math.pi / 5
        radius = 8.6 if i % 2 == 0 else 4.0
        points.append((9 + radius * math.cos(angle), 9.6 + radius * math.sin(angle)))
    c.polygon(points, "Y")
    c.outline({"Y"}, "K")
    for x, y in ((8, 5), (8, 6), (7, 7)):
        if c.get(x, y) == "Y":
            c.put(x, y, "W")
    palette = {"B": (40, 60, 140), "Y": (255, 214, 0), "K": (200, 120, 0),
               "W": (255, 250, 200)}
    return c, palette


def flower():
    c = Canvas(16, 22, "B")
    c.rect(0, 19, 16, 22, "G")
    c.ellipse(4.5, 15.5, 3.0, 1.5, "L")
    c.ellipse(11.5, 14.0, 3.0, 1.5, "L")
    c.rect(7, 11, 9, 20, "S")
    for i in range(5):
        angle = -math.pi / 2 + i * 2 * math.pi / 5
        c.ellipse(8 + 4.2 * math.cos(angle), 7.2 + 4.2 * math.sin(angle), 2.5, 2.5, "P")
    c.outline({"P"}, "D")
    c.ellipse(8, 7.2, 2.2, 2.2, "Y")
    palette = {"B": (200, 232, 255), "G": (70, 160, 60), "S": (40, 120, 40),
               "L": (90, 190, 70), "P": (255, 120, 190), "D": (200, 50, 130),
               "Y": (255, 210, 40)}
    return c, palette


def cherry():
    c = Canvas(16, 16, ".")
    c.line(4, 9, 9, 2, "S")
    c.line(12, 9, 9, 2, "S")
    c.line(9, 2, 10, 1, "S")
    c.ellipse(12.5, 2.5, 2.8, 1.4, "L")
    for cx in (4.0, 12.0):
        c.ellipse(cx, 12.0, 3.4, 3.4, "R")
        c.put(int(cx) - 2, 10, "W")
        c.put(int(cx) - 1, 10, "W")
        c.put(int(cx) - 2, 11, "W")
    c.outline({"R", "W"}, "D")
    palette = {".": (255, 255, 255), "S": (110, 70, 30), "L": (60, 170, 60),
               "R": (220, 20, 50), "D": (130, 0, 30), "W": (255, 200, 210)}
    return c, palette


def duck():
    c = from_text("""
        BBBBBBBBBBBBBBBB
        BBBBBBBBBBBBBBBB
        BBBBBYYYYBBBBBBB
        BBBBYYYYYYBBBBBB
        BBBBYYKYYYBBBBBB
        BBOOYYYYYYBBBBBB
        BOOOYYYYYYBBBBBB
        BBOOYYYYYBBBBBYB
        BBBBBYYYYBBBBYYB
        BBBBYYYYYYYYYYYB
        BBBYYYYYYYYYYYYB
        BBBYYYYDDDDDYYYB
        BBBYYYYYDDDDYYYB
        BBBBYYYYYYYYYYBB
        WWWWWYYYYYYYYWWW
        WWWWWWWWWWWWWWWW
    """)
    palette = {"B": (170, 220, 255), "Y": (255, 220, 30), "O": (255, 130, 0),
               "K": (20, 20, 20), "D": (220, 170, 0), "W": (40, 120, 220)}
    return c, palette


def mushroom():
    c = from_text("""
        BBBBBBBBBBBBBBBB
        BBBBBKKKKKKBBBBB
        BBBKKRRRRWWKKBBB
        BBKRRWWRRWWRRKBB
        BKRRRWWRRRRRRRKB
        BKRRRRRRRRWWRRKB
        KRWWRRRRRRWWRRRK
        KRWWRRRWWRRRRWWK
        KRRRRRRWWRRRRWWK
        BKKKKKKKKKKKKKKB
        BBBBKSSSSSSKBBBB
        BBBBKSSSSSSKBBBB
        BBBBKSSSSSSKBBBB
        BBBBKSSSSSSKBBBB
        GGGGGKKKKKKGGGGG
        GGGGGGGGGGGGGGGG
    """)
    palette = {"B": (190, 230, 255), "K": (60, 30, 30), "R": (220, 30, 30),
               "W": (255, 255, 255), "S": (245, 225, 185), "G": (80, 170, 60)}
    return c, palette


def rainbow():
    c = Canvas(24, 14, "B")
    bands = ["R", "O", "Y", "G", "U", "V"]

    def band_of(px, py):
        d = math.hypot(px - 12.0, py - 14.0)
        index = int(11.8 - d) if d <= 11.8 else -1
        return bands[index] if 0 <= index < len(bands) else None

    for y in range(c.height):
        for x in range(c.width):
            key = band_of(x + 0.5, y + 0.5)
            if key:
                c.put(x, y, key)
    for cx in (3.5, 20.5):
        c.ellipse(cx, 12.5, 3.6, 1.9, "W")
        c.ellipse(cx - 1.2, 11.0, 1.8, 1.6, "W")
        c.ellipse(cx + 1.0, 10.6, 1.9, 1.8, "W")
    palette = {"B": (150, 210, 255), "R": (230, 30, 40), "O": (255, 140, 0),
               "Y": (255, 225, 0), "G": (40, 180, 60), "U": (30, 90, 220),
               "V": (130, 50, 180), "W": (255, 255, 255)}
    return c, palette


def cat():
    c = from_text("""
        BBBBBBBBBBBBBBBB
        BKKBBBBBBBBBBKKB
        BKOKBBBBBBBBKOKB
        BKPOKBBBBBBKOPKB
        BKPPOKKKKKKOPPKB
        BKOOOOOOOOOOOOKB
        KOOOOOOOOOOOOOOK
        KOOGGOOOOOOGGOOK
        KOOGKOOOOOOKGOOK
        KOOOOOOOOOOOOOOK
        KOOOOOWPPWOOOOOK
        KOOOOWWWWWWOOOOK
        KOOOOWKWWKWOOOOK
        BKOOOOWKKWOOOOKB
        BBKKOOOOOOOOKKBB
        BBBBKKKKKKKKBBBB
    """)
    palette = {"B": (235, 225, 255), "K": (50, 30, 20), "O": (240, 150, 50),
               "P": (255, 150, 170), "W": (255, 255, 255), "G": (60, 190, 80)}
    return c, palette


def fish():
    c = Canvas(22, 14, "B")
    c.polygon([(1.0, 2.5), (6.5, 7.0), (1.0, 11.5)], "O")
    c.ellipse(12.5, 7.0, 8.0, 5.0, "O")
    # Clownfish stripes across the body only.
    for y in range(c.height):
        for x in range(c.width):
            if c.get(x, y) == "O" and (x in (9, 10) or x in (15, 16)):
                c.put(x, y, "W")
    c.outline({"O", "W"}, "K")
    c.put(18, 5, "K")
    c.put(5, 1, "L")
    c.put(6, 0, "L")
    c.put(3, 0, "L")
    palette = {"B": (30, 110, 190), "O": (255, 120, 20), "W": (255, 255, 255),
               "K": (15, 15, 30), "L": (170, 225, 255)}
    return c, palette


def apple():
    c = Canvas(16, 16, ".")
    c.ellipse(5.6, 9.5, 4.6, 5.4, "R")
    c.ellipse(10.4, 9.5, 4.6, 5.4, "R")
    c.rect(7, 3, 9, 6, "S")
    c.ellipse(11.0, 3.0, 2.6, 1.3, "L")
    c.put(4, 7, "H")
    c.put(4, 8, "H")
    c.put(5, 6, "H")
    for y in range(c.height):
        for x in range(c.width):
            inner = ((x + 0.5 - 7.2) / 6.4) ** 2 + ((y + 0.5 - 8.8) / 5.4) ** 2
            if c.get(x, y) == "R" and inner > 1.0:
                c.put(x, y, "D")
    palette = {".": (255, 255, 255), "R": (220, 30, 40), "D": (160, 10, 30),
               "H": (255, 170, 170), "S": (110, 70, 30), "L": (70, 180, 60)}
    return c, palette


def diamond():
    c = from_text("""
        ................
        ................
        ...KKKKKKKKKK...
        ..KLLWLLLLWLLK..
        .KLLWLLLLLLWLLK.
        KKKKKKKKKKKKKKKK
        KMMMLMMMMMMLMMMK
        .KMMMLMMMMLMMMK.
        ..KMMMLMMLMMMK..
        ...KDMMLLMMDK...
        ....KDMLLMDK....
        .....KDMMDK.....
        ......KDDK......
        .......KK.......
        ................
        ................
    """)
    palette = {".": (255, 255, 255), "K": (20, 60, 120), "L": (170, 235, 255),
               "W": (240, 252, 255), "M": (70, 180, 240), "D": (30, 110, 200)}
    return c, palette


def smiley():
    c = Canvas(16, 16, ".")
    c.ellipse(8, 8, 7.3, 7.3, "Y")
    c.outline({"Y"}, "K")
    c.rect(5, 4, 7, 7, "K")
    c.rect(9, 4, 11, 7, "K")
    for x, y in ((3, 9), (4, 10), (5, 11), (6, 11), (7, 12), (8, 12), (9, 11), (10, 11),
                 (11, 10), (12, 9)):
        c.put(x, y, "K")
    c.put(3, 8, "P")
    c.put(12, 8, "P")
    palette = {".": (255, 255, 255), "Y": (255, 215, 0), "K": (60, 40, 0),
               "P": (255, 140, 120)}
    return c, palette


PICTURES = [heart, star, flower, cherry, duck, mushroom, rainbow, cat, fish, apple, diamond,
            smiley]


def render(canvas, palette):
    used = {key for row in canvas.cells for key in row}
    missing = used - palette.keys()
    if missing:
        raise ValueError(f"keys without a colour: {sorted(missing)}")
    colours = {palette[k] for k in used}
    if len(colours) != len(used):
        raise ValueError("two keys share one colour")
    return [[palette[key] for key in row] for row in canvas.cells], len(used)


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def make_pictures(root):
    folder = os.path.join(root, "content", "pictures")
    for draw in PICTURES:
        canvas, palette = draw()
        pixels, count = render(canvas, palette)
        if not (12 <= canvas.width <= 32 and 12 <= canvas.height <= 32):
            raise ValueError(f"{draw.__name__}: {canvas.width} x {canvas.height} is out of range")
        if not 3 <= count <= 9:
            raise ValueError(f"{draw.__name__}: {count} colours")
        write(os.path.join(folder, draw.__name__ + ".png"), rgb_png(pixels))
        print(f"{draw.__name__}: {canvas.width} x {canvas.height}, {count} colours")


# ---------------------------------------------------------------- test fixtures

RED, GREEN, BLUE, WHITE = (255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 255)


def make_fixtures(root):
    folder = os.path.join(root, "tests", "data", "pictures")
    # Top row red, green; bottom row blue, white (as seen).
    write(os.path.join(folder, "tiny_2x2.png"), rgb_png([[RED, GREEN], [BLUE, WHITE]]))
    # One row: red, green, blue.
    write(os.path.join(folder, "row_3x1.png"), rgb_png([[RED, GREEN, BLUE]]))
    # Alpha kept as stored: opaque red, half-transparent green, clear blue, opaque white.
    write(os.path.join(folder, "alpha_2x2.png"),
          rgba_png([[(255, 0, 0, 255), (0, 255, 0, 128)], [(0, 0, 255, 0), (255, 255, 255, 255)]]))
    # 4-bit palette with transparency of entry 1; 4 x 2, top row 0 1 2 3, bottom 3 2 1 0.
    write(os.path.join(folder, "palette_4x2.png"),
          palette_png([[0, 1, 2, 3], [3, 2, 1, 0]],
                      [(10, 20, 30), (200, 100, 50), (0, 128, 255), (255, 255, 0)],
                      alphas=[255, 64], bit_depth=4))
    # 16-bit grey, 2 x 1: 0x0000 and 0xFFFF, then 3 x 1 grey levels 0x8080 (-> 128).
    write(os.path.join(folder, "grey16_3x1.png"), grey16_png([[0x0000, 0xFFFF, 0x8080]]))
    # Grey + alpha, 2 x 1.
    write(os.path.join(folder, "grey_alpha_2x1.png"), grey_alpha_png([[(50, 255), (200, 100)]]))
    # Adam7-interlaced 9 x 9 RGB: pixel (x, y) seen from the top = (x * 20, y * 20, 7).
    grid = [[(x * 20, y * 20, 7) for x in range(9)] for y in range(9)]
    write(os.path.join(folder, "interlaced_9x9.png"), interlaced_rgb_png(grid))
    # Damaged copies of a valid 8 x 8 picture.
    valid = rgb_png([[((x * 31) % 256, (y * 37) % 256, 90) for x in range(8)] for y in range(8)])
    idat = valid.index(b"IDAT")
    corrupt = bytearray(valid)
    corrupt[idat + 6] ^= 0xFF  # inside the compressed data: the CRC no longer matches
    write(os.path.join(folder, "corrupt_crc.png"), bytes(corrupt))
    write(os.path.join(folder, "truncated.png"), valid[: idat + 10])
    print("fixtures written")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument("--root", default=os.path.dirname(here), help="repository root")
    args = parser.parse_args()
    make_pictures(args.root)
    make_fixtures(args.root)


if __name__ == "__main__":
    main()
