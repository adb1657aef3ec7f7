"""The scene being written: objects, components, assets and references by name.

Every part module adds its objects through a Scene. Objects and components are named by a
key (the object's name unless given): `ref("Play Button")` is a reference to that object,
`ref("Play Button", "Button")` to its Button component. Keys are unique in the scene; the
references are resolved to the file's ids when every part has added its objects, so a part
may name objects of parts that come after it.
"""
import json
import math


def euler_to_quat(x, y, z):
    """Euler degrees applied Z, then X, then Y, as the engine does; (x, y, z, w)."""
    def axis(ax, deg):
        h = math.radians(deg) / 2
        s = math.sin(h)
        return (s * ax[0], s * ax[1], s * ax[2], math.cos(h))
    return quat_mul(quat_mul(axis((0, 1, 0), y), axis((1, 0, 0), x)), axis((0, 0, 1), z))


def quat_mul(a, b):
    ax, ay, az, aw = a
    bx, by, bz, bw = b
    return (aw * bx + ax * bw + ay * bz - az * by,
            aw * by - ax * bz + ay * bw + az * bx,
            aw * bz + ax * by - ay * bx + az * bw,
            aw * bw - ax * bx - ay * by - az * bz)


def quat_conj(q):
    return (-q[0], -q[1], -q[2], q[3])


def rotate(q, v):
    p = quat_mul(quat_mul(q, (v[0], v[1], v[2], 0.0)), quat_conj(q))
    return (p[0], p[1], p[2])


def quat_from_basis(right, up, forward):
    """The rotation taking the local X, Y, Z axes to these (orthonormal) world axes."""
    m00, m10, m20 = right
    m01, m11, m21 = up
    m02, m12, m22 = forward
    trace = m00 + m11 + m22
    if trace > 0:
        s = math.sqrt(trace + 1.0) * 2
        return ((m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25 * s)
    if m00 > m11 and m00 > m22:
        s = math.sqrt(1.0 + m00 - m11 - m22) * 2
        return (0.25 * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s)
    if m11 > m22:
        s = math.sqrt(1.0 + m11 - m00 - m22) * 2
        return ((m01 + m10) / s, 0.25 * s, (m12 + m21) / s, (m02 - m20) / s)
    s = math.sqrt(1.0 + m22 - m00 - m11) * 2
    return ((m02 + m20) / s, (m12 + m21) / s, 0.25 * s, (m10 - m01) / s)


def num(v):
    """Numbers as the files keep them: whole numbers without a fraction, others rounded."""
    if isinstance(v, bool):
        return v
    if isinstance(v, float):
        r = round(v, 6)
        if r == int(r):
            return int(r)
        return r
    return v


def nums(seq):
    return [num(float(v)) for v in seq]


class Ref:
    def __init__(self, key, component=None):
        self.key = key
        self.component = component


class Template:
    def __init__(self, name, component=None):
        self.name = name
        self.component = component


class AssetRef:
    def __init__(self, asset_id):
        self.asset_id = asset_id


def ref(key, component=None):
    return Ref(key, component)


def template(name, component=None):
    return Template(name, component)


class Component:
    def __init__(self, type_name, fields, enabled=True):
        self.type_name = type_name
        self.fields = fields
        self.enabled = enabled
        self.id = None


def comp(type_name, enabled=True, **fields):
    return Component(type_name, fields, enabled)


class Object:
    def __init__(self, name, key, position, rotation, scale, active, layer, tag, components):
        self.name = name
        self.key = key
        self.position = position
        self.rotation = rotation
        self.scale = scale
        self.active = active
        self.layer = layer
        self.tag = tag
        self.components = list(components)
        self.children = []
        self.id = None

    def add(self, component):
        self.components.append(component)
        return component


class Scene:
    def __init__(self, unbuilt_types=()):
        # Component types the game does not have yet: calls to them are left out.
        self.unbuilt_types = set(unbuilt_types)
        self.roots = []
        self.by_key = {}
        self.assets = []
        self.asset_keys = {}

    def obj(self, name, parent=None, key=None, position=(0, 0, 0), euler=None, rotation=None,
            scale=(1, 1, 1), active=True, layer=0, tag="Untagged", components=()):
        key = key or name
        if key in self.by_key:
            raise ValueError("two objects named " + repr(key))
        if euler is not None:
            rotation = euler_to_quat(*euler)
        o = Object(name, key, tuple(position), rotation, tuple(scale), active, layer, tag,
                   components)
        self.by_key[key] = o
        (parent.children if parent is not None else self.roots).append(o)
        return o

    def find(self, key):
        return self.by_key[key]

    def asset(self, type_name, name, fields=None, file=None):
        """An asset of the file, one per (type, name)."""
        k = (type_name, name)
        if k in self.asset_keys:
            return AssetRef(self.asset_keys[k])
        asset_id = len(self.assets) + 1
        entry = {"id": asset_id, "type": type_name, "name": name}
        if file is not None:
            entry["file"] = file
        else:
            entry["fields"] = fields or {}
        self.assets.append(entry)
        self.asset_keys[k] = asset_id
        return AssetRef(asset_id)

    def texture(self, path):
        name = path.rsplit("/", 1)[-1].rsplit(".", 1)[0]
        return self.asset("Texture", name, file=path)

    def sprite(self, path, pixels_per_unit=100):
        name = path.rsplit("/", 1)[-1].rsplit(".", 1)[0]
        return self.asset("Sprite", name, fields={
            "texture": self.texture(path), "rect": [0, 0, 0, 0], "pivot": [0.5, 0.5],
            "pixelsPerUnit": pixels_per_unit})

    def material(self, name, color=(1, 1, 1, 1), shading=1, texture=None, file=None):
        if file is not None:
            return self.asset("Material", name, file=file)
        return self.asset("Material", name, fields={
            "shading": shading, "color": nums(color), "mainTexture": texture})

    def mesh(self, builtin=None, file=None, name=None):
        if file is not None:
            return self.asset("Mesh", name or file, file=file)
        return self.asset("Mesh", builtin, fields={"builtin": builtin})

    # ---- writing -----------------------------------------------------------------------

    def _assign(self, o, counter):
        o.id = counter[0]
        counter[0] += 1
        for c in o.components:
            c.id = counter[0]
            counter[0] += 1
        for child in o.children:
            self._assign(child, counter)

    def _value(self, v):
        if isinstance(v, Ref):
            target = self.by_key.get(v.key)
            if target is None:
                raise ValueError("a reference names no object " + repr(v.key))
            if v.component is None:
                return {"ref": target.id}
            for c in target.components:
                if c.type_name == v.component:
                    return {"ref": c.id}
            raise ValueError("object %r has no %s" % (v.key, v.component))
        if isinstance(v, Template):
            out = {"template": v.name}
            if v.component:
                out["component"] = v.component
            return out
        if isinstance(v, AssetRef):
            return {"asset": v.asset_id}
        if isinstance(v, dict):
            return {k: self._value(x) for k, x in v.items()}
        if isinstance(v, (list, tuple)):
            return [self._value(x) for x in v]
        return num(v)

    def _object(self, o):
        out = {"id": o.id, "name": o.name}
        if o.tag != "Untagged":
            out["tag"] = o.tag
        if o.layer:
            out["layer"] = o.layer
        if not o.active:
            out["active"] = False
        if any(o.position):
            out["position"] = nums(o.position)
        if o.rotation is not None and tuple(round(c, 7) for c in o.rotation) != (0, 0, 0, 1):
            out["rotation"] = [round(c, 7) for c in o.rotation]
        if tuple(o.scale) != (1, 1, 1):
            out["scale"] = nums(o.scale)
        if o.components:
            comps = []
            for c in o.components:
                e = {"id": c.id, "type": c.type_name}
                if not c.enabled:
                    e["enabled"] = False
                if c.fields:
                    e["fields"] = {k: self._value(v) for k, v in c.fields.items()}
                comps.append(e)
            out["components"] = comps
        if o.children:
            out["children"] = [self._object(ch) for ch in o.children]
        return out

    def to_json(self):
        counter = [1]
        for root in self.roots:
            self._assign(root, counter)
        assets = [self._value(a) for a in self.assets]
        objects = [self._object(r) for r in self.roots]
        lines = ['{"format": "gempaint-objects", "version": 1,', ' "assets": [']
        lines += ["  " + json.dumps(a, sort_keys=False) + ("," if i + 1 < len(assets) else "")
                  for i, a in enumerate(assets)]
        lines += [" ],", ' "objects": [']
        lines += ["  " + json.dumps(o, sort_keys=False) + ("," if i + 1 < len(objects) else "")
                  for i, o in enumerate(objects)]
        lines += [" ]}", ""]
        return "\n".join(lines)
