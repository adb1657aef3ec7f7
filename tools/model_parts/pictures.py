"""Small pictures embedded in the models: dress patterns, the phone screen, book pages."""
import math

from model_parts.glb import png_bytes

SIZE = 64


def _mix(a, b, t):
    return tuple(int(a[i] + (b[i] - a[i]) * t) for i in range(3)) + (255,)


def stripes(base, stripe, count=8):
    return png_bytes(SIZE, SIZE, lambda x, y: (stripe if (y * count // SIZE) % 2 else base) + (255,))


def dots(base, dot, count=6, radius=0.28):
    cell = SIZE / count

    def px(x, y):
        row = int(y // cell)
        ox = (cell / 2) * (row % 2)
        cx = ((x + ox) % cell) - cell / 2
        cy = (y % cell) - cell / 2
        return (dot if cx * cx + cy * cy < (radius * cell) ** 2 else base) + (255,)
    return png_bytes(SIZE, SIZE, px)


def checks(a, b, count=8):
    return png_bytes(SIZE, SIZE, lambda x, y: (a if ((x * count // SIZE) + (y * count // SIZE)) % 2
                                               else b) + (255,))


def flowers(base, petal, centre, count=4):
    cell = SIZE / count

    def px(x, y):
        cx = (x % cell) - cell / 2
        cy = (y % cell) - cell / 2
        r = math.hypot(cx, cy)
        a = math.atan2(cy, cx)
        if r < cell * 0.1:
            return centre + (255,)
        if r < cell * (0.22 + 0.12 * math.cos(5 * a)):
            return petal + (255,)
        return base + (255,)
    return png_bytes(SIZE, SIZE, px)


def hem(base, band, count=2):
    def px(x, y):
        t = y / SIZE
        if t > 0.82 or (0.70 < t < 0.74):
            return band + (255,)
        return _mix(base, (255, 255, 255), 0.12 * (1 - t))
    return png_bytes(SIZE, SIZE, px)


def phone_screen():
    w, h = 64, 128

    def px(x, y):
        t = y / h
        col = _mix((40, 30, 110), (200, 90, 170), t)
        if y < 8 or y > h - 6:
            return (20, 20, 30, 255)
        gx, gy = (x - 6) % 14, (y - 16) % 16
        if x > 4 and x < 60 and 12 < y < 100 and gx < 10 and gy < 10:
            k = ((x - 6) // 14 + (y - 16) // 16 * 4) % 6
            return ((255, 120, 120), (255, 200, 80), (120, 220, 120), (90, 180, 255),
                    (200, 130, 255), (255, 150, 210))[k] + (255,)
        return col
    return png_bytes(w, h, px)


def pages():
    return png_bytes(32, 32, lambda x, y: (235, 228, 214, 255) if y % 4 == 0 else
                     (252, 249, 240, 255))
