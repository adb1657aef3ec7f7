"""The templates the level copies: the six end products, the customer's hint objects, the
placing poses of the gem art and the gem art catalogue.

Product kinds: 0 phone, 1 bag, 2 book, 3 phone keychain, 4 bag keychain, 5 book keychain.
"""
import math

from model_parts import products as p
from model_parts.glb import Node
from scene_parts import models, world
from scene_parts.scene import comp, euler_to_quat, quat_from_basis, quat_mul, ref, rotate

UNBUILT = set()

# The boards of the gem art catalogue in level order, and the names the customer asks for.
GEM_ARTS = [("heart", "Heart"), ("star", "Star"), ("flower", "Flower"), ("cat", "Cat"),
            ("duck", "Duck"), ("fish", "Fish"), ("apple", "Apple"), ("cherry", "Cherries"),
            ("mushroom", "Mushroom"), ("rainbow", "Rainbow"), ("smiley", "Smiley"),
            ("diamond", "Diamond")]
# The size the work view paints a gem art at: a board of 17 units across becomes 136.
GEM_ART_SCALE = 8

KINDS = ["phone", "bag", "book", "phone_keychain", "bag_keychain", "book_keychain"]
NAMES = ["Phone", "Bag", "Book", "Phone Keychain", "Bag Keychain", "Book Keychain"]
BASE = {"phone": ("phone", p.phone), "bag": ("bag", p.bag), "book": ("book", p.book)}
TABLE_Y = -10.0  # the table's top

# Where the gem art lies on each product (in the product model's own frame), and its scale.
ON_PRODUCT = {
    "phone": ((0, p.PHONE_T + 0.4, -18), 4.8),
    "bag": ((0, 31.9, -8), 5.4),
    "book": ((3, 27.4, 0), 6.6),
}
# Keychain positions per base product: where the ring sits (in the model's frame) and the
# way the chain runs, in degrees about Y (0: toward +Z, the top of the picture). The rings
# sit at the top edge and the chains run back over the product's face, so the charm lies on
# the product and the whole keychain product spins in little more room than the product.
KEYCHAINS = {
    "phone": [((-24, p.PHONE_T + 4.5, 96), 180), ((24, p.PHONE_T + 4.5, 96), 180)],
    "bag": [((0, 36, p.BAG_TOP + 6), 180)],
    "book": [((12, 29.5, p.BOOK_H / 2 + 2), 180)],
}
# The keychain in the customer's hand hangs off the product's top edge.
HINT_KEYCHAINS = {
    "phone": ((-36, -1.5, 86), 20),
    "bag": ((0, 34, p.BAG_TOP + 18), 0),
    "book": ((40, 29, p.BOOK_H / 2 - 4), -10),
}
HOLDER_OFFSET = (0, 0, 27)  # from the ring to the clasp, along the chain
ART_HALF = 8.5  # half the side of a gem art's backing plane, in its own units
# The scale of the charm's gem art per base product: the book's is larger, its charm shows
# small beside the wide book otherwise.
CHARM_SCALES = {"phone": 3.0, "bag": 3.0, "book": 4.5}


def charm_offset(model_name):
    """From the holder (the clasp) to the charm's middle: the charm's edge just past it."""
    return (0, 0, ART_HALF * CHARM_SCALES[model_name] + 4.5)
MOVE_IN_FROM = (420, TABLE_Y, 40)
# Where the keychain products come to: where they stand on the finish panel.
MOVE_IN_TO = [None, None, None, (0, 27.2, 22), (0, 11, 0), (0, 28.5, 19)]


# The finish view: the camera's local pose under the rig once a board is complete, and its
# size (half the view's height).
FINISH_CAMERA_LOCAL = ((-3.2, 53.0, 206.0), (180.0, 0.0, 180.0))
FINISH_CAMERA_SIZE = 180.0
# Per kind, where the product stands while the finish sequence photographs it (after the
# keychain products' move-in, the book keychain's slide), its display position and scale
# on the finish panel, and its turn about Y.
FINISH_POSES = [
    ((0, TABLE_Y, 0), (0, -4.8, 22), 1.0, 0.0),
    ((0, TABLE_Y, 0), (0, 11, 0), 1.5, 180.0),
    ((0, TABLE_Y, 0), (0, 28.5, 19), 1.2, 0.0),
    (MOVE_IN_TO[3], (0, 27.2, 22), 1.0, 0.0),
    (MOVE_IN_TO[4], (0, 11, 0), 1.5, -123.924),
    ((33, 0, 0), (0, 28.5, 19), 1.2, -137.789),
]

# How far from its middle a spinning product may reach across the view, in world units
# (the view is 202.5 units wide on a 9:16 screen): on the finish panel, and at most in the
# photograph, where it spins for five seconds before the panel opens. There it also keeps
# SIDE_MARGIN (2 % of the view's width, and a little over) from the view's sides, wherever
# its middle shows: the book keychain is photographed after its slide to the side.
DISPLAY_REACH = 90.0
PHOTO_REACH = 95.0
HALF_WIDTH = 101.25
SIDE_MARGIN = 5.0
# Where the product's middle may show on the finish panel, in world units above and right
# of the middle of the view: between the restart button (117 below) and the title (96
# above). Within that room it is put where the photograph shows it nearest the middle.
PANEL_HEIGHT = (-20.0, 9.0)
PANEL_ACROSS = (-8.0, 8.0)
# The book keychain, photographed after its slide to the side, keeps its middle nearer the
# middle of the photograph when it spins a little smaller, and so a little further to the
# side, on the finish panel: (reach, room across) by kind.
PANEL_FIT = {5: (82.0, (-16.0, 16.0))}


def _toward(base_photo, base_panel, product_scale, display_scale, room):
    """The offset t (per unit of product scale) along one screen axis that brings the
    product's middle, at base_photo + product_scale * t in the photograph, nearest the
    middle while it stays within `room` on the panel (base_panel + display_scale * t)."""
    t = -base_photo / product_scale
    lo, hi = ((edge - base_panel) / display_scale for edge in room)
    return min(max(t, lo), hi)


def _finish_camera():
    """The finish camera's position and its up and right directions in the world."""
    local_position, local_euler = FINISH_CAMERA_LOCAL
    rotation = quat_mul(world.RIG_ROTATION, euler_to_quat(*local_euler))
    offset = rotate(world.RIG_ROTATION, local_position)
    camera = tuple(world.RIG_POSITION[i] + offset[i] for i in range(3))
    return camera, rotate(rotation, (0, 1, 0)), rotate(rotation, (1, 0, 0))


def _base_model(kind):
    return BASE[kind.replace("_keychain", "")]


def _transform(point, position, heading):
    x, y, z = rotate(euler_to_quat(0, heading, 0), point)
    return (x + position[0], y + position[1], z + position[2])


def _charm_corners(model_name, where):
    """The corners of the charm's gem art hung at a keychain position, in the model's frame."""
    position, heading = where
    h = ART_HALF * CHARM_SCALES[model_name]
    holder = _transform(HOLDER_OFFSET, position, heading)
    middle = _transform(charm_offset(model_name), holder, heading)
    return [(middle[0] + dx, middle[1] + dy, middle[2] + dz)
            for dx in (-h, h) for dy in (0, 2.5) for dz in (-h, h)]


def _mesh_points(mesh):
    """A mesh's vertices and the corners of its bounds, which reach a little further when
    it turns."""
    lo = [min(v[i] for v in mesh.positions) for i in range(3)]
    hi = [max(v[i] for v in mesh.positions) for i in range(3)]
    corners = [(x, y, z) for x in (lo[0], hi[0]) for y in (lo[1], hi[1]) for z in (lo[2], hi[2])]
    return list(mesh.positions) + corners


def _model_points(kind):
    """Every point of the product as it is shown, in its model's frame."""
    model_name, model = _base_model(kind)
    points = [v for node in model().roots for v in _mesh_points(node.mesh)]
    if kind.endswith("_keychain"):
        chain = [v for node in p.keychain().roots if node.name != "KeyCharm"
                 for v in _mesh_points(node.mesh)]
        for where in KEYCHAINS[model_name]:
            points += [_transform(v, where[0], where[1]) for v in chain]
            points += _charm_corners(model_name, where)
    return points


def framing(index):
    """How product kind `index` is framed on the finish view, all in our own content: the
    middle of its model is put on MainProduct's origin (the spin's axis), the model turned
    against the product's finish turn so that it shows upright, MainProduct scaled so that
    the spin keeps inside the view at the display scale, the product's own scale chosen so
    that it keeps inside the photograph too (and never larger than painted), and the capture
    position of MainProduct puts the product's middle at the panel's height.

    Returns a dict: middle (model frame), main_scale, product_scale, turn, capture (the
    capture position of MainProduct, product-local), rest (MainProduct's position at rest,
    product-local: the model where it lay before framing, scaled)."""
    captured, shown, scale, turn = FINISH_POSES[index]
    points = _model_points(KINDS[index])
    lo = [min(v[i] for v in points) for i in range(3)]
    hi = [max(v[i] for v in points) for i in range(3)]
    middle = tuple((lo[i] + hi[i]) / 2 for i in range(3))
    reach = max(math.hypot(v[0] - middle[0], v[2] - middle[2]) for v in points)
    across = (hi[0] - lo[0]) / 2  # half the product's width, upright as photographed
    display_reach, panel_across = PANEL_FIT.get(index, (DISPLAY_REACH, PANEL_ACROSS))
    main_scale = display_reach / (scale * reach)
    camera, up, right = _finish_camera()

    def along(point, axis):
        return sum((point[i] - camera[i]) * axis[i] for i in range(3))

    # MainProduct's offset in the world, per unit of product scale, up and across; the
    # product's scale shrinks where the photograph has no room to the side for it.
    product_scale = min(PHOTO_REACH / (main_scale * reach), 1 / main_scale)
    for _ in range(8):
        a = _toward(along(captured, up), along(shown, up), product_scale, scale, PANEL_HEIGHT)
        b = _toward(along(captured, right), along(shown, right), product_scale, scale,
                    panel_across)
        side = abs(along(captured, right) + product_scale * b)
        product_scale = min(product_scale, (HALF_WIDTH - 12 - side) / (main_scale * across),
                            (HALF_WIDTH - SIDE_MARGIN - side) / (main_scale * reach))
    offset = tuple(a * up[i] + b * right[i] for i in range(3))
    undo_turn = euler_to_quat(0, -turn, 0)
    capture = rotate(undo_turn, offset)
    rest = rotate(undo_turn, tuple(main_scale * m for m in middle))
    return {"middle": middle, "main_scale": main_scale, "product_scale": product_scale,
            "turn": turn, "capture": capture, "rest": rest}


def _r(values, digits=3):
    return [round(v, digits) for v in values]


def _keychain(scene, parent, index, where, active, key_prefix):
    (x, y, z), heading = where
    chain = scene.obj("Keychain%d" % index, parent=parent, key=key_prefix + "Keychain%d" % index,
                      position=(x, y, z), euler=(0, heading, 0), active=active)
    model = p.keychain()
    for node in model.roots:
        if node.name == "KeyCharm":
            continue
        models.objects(scene, node, chain, "keychain", key_prefix=key_prefix + "%d" % index)
    return scene.obj("Holder%d" % index, parent=chain, key=key_prefix + "Holder%d" % index,
                     position=HOLDER_OFFSET)


def _model_pose(f):
    """The pose of the product's model under MainProduct: turned against the finish turn,
    its middle on MainProduct's origin."""
    undo_turn = euler_to_quat(0, -f["turn"], 0)
    position = tuple(-c for c in rotate(undo_turn, f["middle"]))
    return _r(position), undo_turn


def product(kind):
    index = KINDS.index(kind)

    def build(scene):
        model_name, model = _base_model(kind)
        keychain = kind.endswith("_keychain")
        f = framing(index)
        start = MOVE_IN_FROM if keychain else (0, TABLE_Y, 0)
        s = round(f["product_scale"], 4)
        root = scene.obj(NAMES[index], position=start, euler=(0, f["turn"], 0), scale=(s, s, s))
        m = round(f["main_scale"], 4)
        main = scene.obj("MainProduct", parent=root, position=_r(f["rest"]), scale=(m, m, m))
        position, rotation = _model_pose(f)
        body = scene.obj("ProductModel", parent=main, position=position, rotation=rotation)
        for node in model().roots:
            models.objects(scene, node, body, model_name)
        chains, holders = [], []
        if keychain:
            for i, where in enumerate(KEYCHAINS[model_name]):
                holders.append(ref(_keychain(scene, body, i, where, False, "").key))
                chains.append(ref("Keychain%d" % i))
        if "ProductInfo" not in scene.unbuilt_types:
            root.add(comp("ProductInfo", _ProductMove=list(MOVE_IN_TO[index] or (0, TABLE_Y, -40)),
                          MainProduct=ref("MainProduct"), MobilePhoneKeychains=chains,
                          MobilePhoneKeychainsGemsHolders=holders, ProductNum=index,
                          _ProductMoveForSS=_r(f["capture"], 2),
                          _ProductRotateForSS=[0, 0, 0]))
    return build


def hint(kind):
    """The product small in the customer's hand, its face toward the menu camera."""
    model_name, model = _base_model(kind)
    # Phones show their screen (the -Y side); bags and books their face (+Y).
    if model_name == "phone":
        rotation = quat_from_basis((-1, 0, 0), (0, 0, 1), (0, 1, 0))
    else:
        rotation = euler_to_quat(-90, 0, 0)
    size = {"phone": 0.30, "bag": 0.30, "book": 0.26}[model_name]

    def build(scene):
        root = scene.obj(NAMES[KINDS.index(kind)] + " Hint", position=(0, 22, -8),
                         rotation=rotation, scale=(size, size, size))
        for node in model().roots:
            models.objects(scene, node, root, model_name)
        if kind.endswith("_keychain"):
            (x, y, z), heading = HINT_KEYCHAINS[model_name]
            chain = scene.obj("Keychain", parent=root, position=(x, y, z), euler=(0, heading, 0))
            for node in p.keychain().roots:
                models.objects(scene, node, chain, "keychain")
    return build


def placing(kind, entry=0):
    """A placing template: its local pose is the gem art's on the product (relative to
    MainProduct) or on the keychain (relative to the holder), turned so that the picture
    shows upright at the finish."""
    model_name, _ = _base_model(kind)

    def build(scene):
        name = "Placing " + NAMES[KINDS.index(kind)]
        if kind.endswith("_keychain"):
            s = CHARM_SCALES[model_name]
            heading = KEYCHAINS[model_name][entry % len(KEYCHAINS[model_name])][1]
            scene.obj(name + " %d" % entry, position=charm_offset(model_name), euler=(0, -heading, 0),
                      scale=(s, s, s))
        else:
            art, s = ON_PRODUCT[model_name]
            offset, rotation = _model_pose(framing(KINDS.index(kind)))
            position = rotate(rotation, art)
            scene.obj(name, position=_r([position[i] + offset[i] for i in range(3)]),
                      rotation=rotation, scale=(s, s, s))
    return build


def placing_names(kind):
    if kind == "phone_keychain":
        return ["placing/phone_keychain_0", "placing/phone_keychain_1"]
    return ["placing/" + kind]


TEMPLATE_FOLDERS = {
    "products": {k: product(k) for k in KINDS},
    "hints": {k: hint(k) for k in KINDS},
    "placing": dict([(k, placing(k)) for k in KINDS if k != "phone_keychain"] +
                    [("phone_keychain_%d" % i, placing("phone_keychain", i)) for i in (0, 1)]),
}
