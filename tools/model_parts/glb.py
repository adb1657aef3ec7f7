"""glTF 2.0 binary (.glb) writing.

Models are built in the engine's space (Y up, Z forward, left-handed); glTF is right-handed
with the same Y up, so the writer mirrors Z (positions, normals, translations and rotations)
and reverses the winding; the game's loader undoes both.
"""
import json
import struct
import zlib


def png_bytes(width, height, pixel):
    """A PNG of pixel(x, y) -> (r, g, b, a) bytes, row 0 at the top."""
    rows = []
    for y in range(height):
        row = bytearray(b"\x00")
        for x in range(width):
            row += bytes(pixel(x, y))
        rows.append(bytes(row))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" +
            chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b""))


class Material:
    def __init__(self, name, color, image=None):
        self.name = name
        self.color = color
        self.image = image  # name of an image of the model


class Node:
    def __init__(self, name, mesh=None, material=None, translation=(0, 0, 0),
                 rotation=(0, 0, 0, 1), scale=(1, 1, 1), children=()):
        self.name = name
        self.mesh = mesh  # geometry.Mesh
        self.material = material
        self.translation = translation
        self.rotation = rotation
        self.scale = scale
        self.children = list(children)


class Model:
    def __init__(self):
        self.materials = []
        self.images = []  # (name, png bytes)
        self.roots = []

    def material(self, name, color, image=None):
        for m in self.materials:
            if m.name == name:
                return m
        m = Material(name, color, image)
        self.materials.append(m)
        return m

    def image(self, name, png):
        self.images.append((name, png))
        return name


def _pad(data, fill=b"\x00"):
    return data + fill * ((4 - len(data) % 4) % 4)


def write(model):
    buffer = bytearray()
    views, accessors, meshes, nodes = [], [], [], []

    def view(data, target=None):
        offset = len(buffer)
        buffer.extend(_pad(data))
        v = {"buffer": 0, "byteOffset": offset, "byteLength": len(data)}
        if target:
            v["target"] = target
        views.append(v)
        return len(views) - 1

    def accessor(values, kind, comp=5126):
        flat = [c for v in values for c in (v if isinstance(v, tuple) else (v,))]
        fmt = {5126: "f", 5125: "I"}[comp]
        data = struct.pack("<%d%s" % (len(flat), fmt), *flat)
        a = {"bufferView": view(data, 34963 if comp == 5125 else 34962), "componentType": comp,
             "count": len(values), "type": kind}
        if kind == "VEC3":
            a["min"] = [min(v[i] for v in values) for i in range(3)]
            a["max"] = [max(v[i] for v in values) for i in range(3)]
        accessors.append(a)
        return len(accessors) - 1

    image_index = {}
    images, textures = [], []
    for name, png in model.images:
        images.append({"name": name, "mimeType": "image/png", "bufferView": view(png)})
        textures.append({"source": len(images) - 1, "name": name})
        image_index[name] = len(textures) - 1
    materials = []
    for m in model.materials:
        pbr = {"baseColorFactor": list(m.color), "metallicFactor": 0.0, "roughnessFactor": 0.8}
        if m.image:
            pbr["baseColorTexture"] = {"index": image_index[m.image]}
        materials.append({"name": m.name, "pbrMetallicRoughness": pbr})
    material_index = {m.name: i for i, m in enumerate(model.materials)}

    def add_node(n):
        entry = {"name": n.name}
        if n.mesh is not None:
            g = n.mesh
            positions = [(p[0], p[1], -p[2]) for p in g.positions]
            normals = [(q[0], q[1], -q[2]) for q in g.normals]
            indices = []
            for i in range(0, len(g.indices), 3):
                a, b, c = g.indices[i:i + 3]
                indices += [a, c, b]
            prim = {"attributes": {"POSITION": accessor(positions, "VEC3"),
                                   "NORMAL": accessor(normals, "VEC3"),
                                   "TEXCOORD_0": accessor([(u[0], 1.0 - u[1]) for u in g.uvs],
                                                          "VEC2")},
                    "indices": accessor(indices, "SCALAR", 5125)}
            if n.material is not None:
                prim["material"] = material_index[n.material.name]
            meshes.append({"name": n.name, "primitives": [prim]})
            entry["mesh"] = len(meshes) - 1
        t = n.translation
        if any(t):
            entry["translation"] = [t[0], t[1], -t[2]]
        q = n.rotation
        if tuple(q) != (0, 0, 0, 1):
            entry["rotation"] = [-q[0], -q[1], q[2], q[3]]
        if tuple(n.scale) != (1, 1, 1):
            entry["scale"] = list(n.scale)
        nodes.append(entry)
        index = len(nodes) - 1
        kids = [add_node(c) for c in n.children]
        if kids:
            nodes[index]["children"] = kids
        return index

    roots = [add_node(r) for r in model.roots]
    doc = {"asset": {"version": "2.0", "generator": "gempaint tools/make_models.py"},
           "scene": 0, "scenes": [{"nodes": roots}], "nodes": nodes, "meshes": meshes,
           "materials": materials, "accessors": accessors, "bufferViews": views,
           "buffers": [{"byteLength": len(buffer)}]}
    if images:
        doc["images"] = images
        doc["textures"] = textures
    text = _pad(json.dumps(doc, separators=(",", ":")).encode(), b" ")
    binary = _pad(bytes(buffer))
    total = 12 + 8 + len(text) + 8 + len(binary)
    return (struct.pack("<III", 0x46546C67, 2, total) + struct.pack("<II", len(text), 0x4E4F534A) +
            text + struct.pack("<II", len(binary), 0x004E4942) + binary)
