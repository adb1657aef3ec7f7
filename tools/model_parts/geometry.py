"""Low-poly mesh building in the engine's space (Y up, Z forward, left-handed).

A Mesh holds triangles with their own vertices (flat facets) or shared smooth normals.
Front faces: cross(b - a, c - a) points out of the surface.
"""
import math


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def scale(a, s):
    return (a[0] * s, a[1] * s, a[2] * s)


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def norm(a):
    length = math.sqrt(dot(a, a))
    return (0.0, 1.0, 0.0) if length == 0 else scale(a, 1.0 / length)


class Mesh:
    def __init__(self):
        self.positions = []
        self.normals = []
        self.uvs = []
        self.indices = []

    def vertex(self, p, n, uv):
        self.positions.append(tuple(float(c) for c in p))
        self.normals.append(tuple(float(c) for c in n))
        self.uvs.append((float(uv[0]), float(uv[1])))
        return len(self.positions) - 1

    def tri(self, a, b, c, uva=(0, 0), uvb=(1, 0), uvc=(1, 1), outward=None):
        """A flat triangle; with outward given, the winding is fixed to face it."""
        n = cross(sub(b, a), sub(c, a))
        if outward is not None and dot(n, outward) < 0:
            b, c = c, b
            uvb, uvc = uvc, uvb
            n = scale(n, -1)
        n = norm(n)
        i = self.vertex(a, n, uva)
        self.vertex(b, n, uvb)
        self.vertex(c, n, uvc)
        self.indices += [i, i + 1, i + 2]

    def quad(self, a, b, c, d, uvs=((0, 0), (1, 0), (1, 1), (0, 1)), outward=None):
        self.tri(a, b, c, uvs[0], uvs[1], uvs[2], outward)
        self.tri(a, c, d, uvs[0], uvs[2], uvs[3], outward)

    def extend(self, other):
        base = len(self.positions)
        self.positions += other.positions
        self.normals += other.normals
        self.uvs += other.uvs
        self.indices += [i + base for i in other.indices]
        return self

    def transformed(self, offset=(0, 0, 0), rotate_y=0.0, rotate_x=0.0, rotate_z=0.0, s=(1, 1, 1)):
        """Scaled by s, turned about Z, then X, then Y (degrees), then moved by offset."""
        def turn(p):
            x, y, z = p
            c, n = math.cos(math.radians(rotate_z)), math.sin(math.radians(rotate_z))
            x, y = x * c - y * n, x * n + y * c
            c, n = math.cos(math.radians(rotate_x)), math.sin(math.radians(rotate_x))
            y, z = y * c - z * n, y * n + z * c
            c, n = math.cos(math.radians(rotate_y)), math.sin(math.radians(rotate_y))
            x, z = x * c + z * n, -x * n + z * c
            return (x, y, z)

        out = Mesh()
        out.positions = [add(turn((p[0] * s[0], p[1] * s[1], p[2] * s[2])), offset)
                         for p in self.positions]
        out.normals = [norm(turn((n[0] / s[0], n[1] / s[1], n[2] / s[2]))) for n in self.normals]
        out.uvs = list(self.uvs)
        if s[0] * s[1] * s[2] < 0:
            out.indices = []
            for i in range(0, len(self.indices), 3):
                a, b, c = self.indices[i:i + 3]
                out.indices += [a, c, b]
        else:
            out.indices = list(self.indices)
        return out

    def bounds(self):
        xs = [p[0] for p in self.positions]
        ys = [p[1] for p in self.positions]
        zs = [p[2] for p in self.positions]
        return (min(xs), min(ys), min(zs)), (max(xs), max(ys), max(zs))


def box(size, center=(0, 0, 0)):
    """An axis-aligned box; every face's texture spans 0..1."""
    hx, hy, hz = size[0] / 2, size[1] / 2, size[2] / 2
    cx, cy, cz = center
    m = Mesh()
    corners = lambda sx, sy, sz: (cx + sx * hx, cy + sy * hy, cz + sz * hz)  # noqa: E731
    faces = [((1, 0, 0), [(1, -1, -1), (1, -1, 1), (1, 1, 1), (1, 1, -1)]),
             ((-1, 0, 0), [(-1, -1, 1), (-1, -1, -1), (-1, 1, -1), (-1, 1, 1)]),
             ((0, 1, 0), [(-1, 1, -1), (1, 1, -1), (1, 1, 1), (-1, 1, 1)]),
             ((0, -1, 0), [(-1, -1, 1), (1, -1, 1), (1, -1, -1), (-1, -1, -1)]),
             ((0, 0, 1), [(1, -1, 1), (-1, -1, 1), (-1, 1, 1), (1, 1, 1)]),
             ((0, 0, -1), [(-1, -1, -1), (1, -1, -1), (1, 1, -1), (-1, 1, -1)])]
    for normal, quad in faces:
        m.quad(*[corners(*q) for q in quad], outward=normal)
    return m


def rounded_outline(w, h, r, segments=4):
    """A rounded rectangle in the XZ plane (x across, z up the picture), counter-clockwise."""
    pts = []
    for cx, cz, start in ((w / 2 - r, h / 2 - r, 0), (-w / 2 + r, h / 2 - r, 90),
                          (-w / 2 + r, -h / 2 + r, 180), (w / 2 - r, -h / 2 + r, 270)):
        for k in range(segments + 1):
            a = math.radians(start + 90.0 * k / segments)
            pts.append((cx + r * math.cos(a), cz + r * math.sin(a)))
    return pts


def slab(outline, y0, y1, top=True, bottom=True, uv_size=None):
    """An outline in XZ extruded from y0 to y1: flat caps, facetted sides. The caps' texture
    coordinates map the outline's box (or uv_size) onto 0..1."""
    m = Mesh()
    xs = [p[0] for p in outline]
    zs = [p[1] for p in outline]
    minx, minz = min(xs), min(zs)
    w, h = (max(xs) - minx, max(zs) - minz) if uv_size is None else uv_size
    cx, cz = sum(xs) / len(xs), sum(zs) / len(zs)
    uv = lambda x, z: ((x - minx) / w, (z - minz) / h)  # noqa: E731
    n = len(outline)
    for i in range(n):
        x0, z0 = outline[i]
        x1, z1 = outline[(i + 1) % n]
        out = norm(((x0 + x1) / 2 - cx, 0, (z0 + z1) / 2 - cz))
        m.quad((x0, y0, z0), (x1, y0, z1), (x1, y1, z1), (x0, y1, z0),
               uvs=((i / n, 0), ((i + 1) / n, 0), ((i + 1) / n, 1), (i / n, 1)), outward=out)
        if top:
            m.tri((cx, y1, cz), (x0, y1, z0), (x1, y1, z1), uv(cx, cz), uv(x0, z0), uv(x1, z1),
                  outward=(0, 1, 0))
        if bottom:
            m.tri((cx, y0, cz), (x1, y0, z1), (x0, y0, z0), uv(cx, cz), uv(x1, z1), uv(x0, z0),
                  outward=(0, -1, 0))
    return m


def frustum(r0, r1, y0, y1, segments=12, caps=True, squash=1.0, offset=(0, 0)):
    """A cone section around Y from radius r0 at y0 to r1 at y1 (z radii times squash).
    Side texture: u around, v up."""
    m = Mesh()
    ox, oz = offset
    ring = lambda r, y, k: (ox + r * math.cos(2 * math.pi * k / segments), y,  # noqa: E731
                            oz + squash * r * math.sin(2 * math.pi * k / segments))
    for k in range(segments):
        a0, a1 = ring(r0, y0, k), ring(r0, y0, k + 1)
        b0, b1 = ring(r1, y1, k), ring(r1, y1, k + 1)
        mid = ((a0[0] + a1[0]) / 2 - ox, 0, (a0[2] + a1[2]) / 2 - oz)
        m.quad(a0, a1, b1, b0, uvs=((k / segments, 0), ((k + 1) / segments, 0),
                                    ((k + 1) / segments, 1), (k / segments, 1)), outward=mid)
        if caps:
            if r1 > 0:
                m.tri((ox, y1, oz), b0, b1, outward=(0, 1, 0))
            if r0 > 0:
                m.tri((ox, y0, oz), a1, a0, outward=(0, -1, 0))
    return m


def sphere(radius, center=(0, 0, 0), rings=8, segments=12, squash=(1, 1, 1), smooth=True):
    m = Mesh()
    cx, cy, cz = center

    def point(i, k):
        t = math.pi * i / rings
        a = 2 * math.pi * k / segments
        d = (math.sin(t) * math.cos(a), -math.cos(t), math.sin(t) * math.sin(a))
        return d, (cx + radius * squash[0] * d[0], cy + radius * squash[1] * d[1],
                   cz + radius * squash[2] * d[2])

    for i in range(rings):
        for k in range(segments):
            (da, a), (db, b) = point(i, k), point(i, k + 1)
            (dc, c), (dd, d) = point(i + 1, k + 1), point(i + 1, k)
            uvs = [(k / segments, i / rings), ((k + 1) / segments, i / rings),
                   ((k + 1) / segments, (i + 1) / rings), (k / segments, (i + 1) / rings)]
            if smooth:
                ns = [norm((n[0] / squash[0], n[1] / squash[1], n[2] / squash[2]))
                      for n in (da, db, dc, dd)]
                verts = [a, b, c, d]
                # outward winding: check against the normal of the first corner
                out = norm(add(add(da, db), add(dc, dd)))
                tri_sets = ((0, 1, 2), (0, 2, 3))
                for t in tri_sets:
                    p0, p1, p2 = verts[t[0]], verts[t[1]], verts[t[2]]
                    if cross(sub(p1, p0), sub(p2, p0)) == (0, 0, 0):
                        continue
                    order = t if dot(cross(sub(p1, p0), sub(p2, p0)), out) >= 0 else (t[0], t[2], t[1])
                    base = len(m.positions)
                    for j in order:
                        m.vertex(verts[j], ns[j], uvs[j])
                    m.indices += [base, base + 1, base + 2]
            else:
                out = norm(add(add(da, db), add(dc, dd)))
                if i > 0:
                    m.tri(a, b, c, uvs[0], uvs[1], uvs[2], outward=out)
                if i < rings - 1:
                    m.tri(a, c, d, uvs[0], uvs[2], uvs[3], outward=out)
    return m


def torus(radius, tube, segments=16, sides=6, arc=360.0, start=0.0):
    """A ring in the XY plane around Z (a keychain ring, a handle when arc < 360)."""
    m = Mesh()

    def point(i, j):
        a = math.radians(start + arc * i / segments)
        b = 2 * math.pi * j / sides
        cx, cy = radius * math.cos(a), radius * math.sin(a)
        n = (math.cos(b) * math.cos(a), math.cos(b) * math.sin(a), math.sin(b))
        return (cx + tube * n[0], cy + tube * n[1], tube * n[2]), n

    for i in range(segments):
        for j in range(sides):
            (a, na), (b, nb) = point(i, j), point(i + 1, j)
            (c, nc), (d, nd) = point(i + 1, j + 1), point(i, j + 1)
            out = norm(add(add(na, nb), add(nc, nd)))
            m.quad(a, b, c, d, outward=out)
    return m


def capsule(radius, length, segments=10):
    """A limb along -Y from the origin: a cylinder with round ends."""
    m = frustum(radius, radius, -length, 0, segments, caps=False)
    m.extend(sphere(radius, (0, 0, 0), 4, segments))
    m.extend(sphere(radius, (0, -length, 0), 4, segments))
    return m
