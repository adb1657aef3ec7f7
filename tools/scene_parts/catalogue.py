"""The templates the level copies: the six end products, the customer's hint objects, the
placing poses of the gem art and the gem art catalogue.

Product kinds: 0 phone, 1 bag, 2 book, 3 phone keychain, 4 bag keychain, 5 book keychain.
"""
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

# Where the gem art lies on each product (relative to MainProduct), and its scale.
ON_PRODUCT = {
    "phone": ((0, p.PHONE_T + 0.4, -18), 4.8),
    "bag": ((0, 31.9, -8), 5.4),
    "book": ((3, 27.4, 0), 6.6),
}
# Keychain positions per base product: where the ring sits (relative to MainProduct) and the
# way the chain runs, in degrees about Y (0: toward +Z, the top of the picture).
KEYCHAINS = {
    "phone": [((-36, p.PHONE_T + 1, 86), 20), ((36, p.PHONE_T + 1, 86), -20)],
    "bag": [((0, 34, p.BAG_TOP + 18), 0)],
    "book": [((40, 29, p.BOOK_H / 2 - 4), -10)],
}
CHARM_OFFSET = (0, 0, 24)   # from the holder (the clasp) to the charm's middle: its edge at the clasp
CHARM_SCALE = 2.2
MOVE_IN_FROM = (420, TABLE_Y, 40)
MOVE_IN_TO = (0, TABLE_Y, -40)


# The finish view: the camera's local pose under the rig once a board is complete.
FINISH_CAMERA_LOCAL = ((-3.2, 53.0, 206.0), (180.0, 0.0, 180.0))
# Per kind, where the product stands while the finish sequence photographs it (after the
# keychain products' move-in, the book keychain's slide) and then its display pose and
# scale, and its turn about Y.
FINISH_POSES = [
    ((0, TABLE_Y, 0), (0, -4.8, 22), 1.0, 0.0),
    ((0, TABLE_Y, 0), (0, 11, 0), 1.5, 180.0),
    ((0, TABLE_Y, 0), (0, 28.5, 19), 1.2, 0.0),
    (MOVE_IN_TO, (0, 27.2, 22), 1.0, 0.0),
    (MOVE_IN_TO, (0, 11, 0), 1.5, -123.924),
    ((33, 0, 0), (0, 28.5, 19), 1.2, -137.789),
]


# Where the product's middle shows, in world units above the middle of the finish view:
# on the finish panel a little above it (the title covers the top, the restart button the
# bottom, the product is shown large), in the photograph never much below it.
PANEL_HEIGHT = 10.0
PHOTO_LOWEST = -50.0


def capture_offset(index):
    """The capture pose of MainProduct (its local position under the product): moved
    along the finish camera's up direction so that the product shows near the middle of
    the finish panel (at its display pose and scale) and of the photograph taken before
    (where the product stands at scale 1)."""
    local_position, local_euler = FINISH_CAMERA_LOCAL
    rotation = quat_mul(world.RIG_ROTATION, euler_to_quat(*local_euler))
    offset = rotate(world.RIG_ROTATION, local_position)
    camera = tuple(world.RIG_POSITION[i] + offset[i] for i in range(3))
    up = rotate(rotation, (0, 1, 0))

    def height(point):  # above the middle of the view, in world units
        return sum((point[i] - camera[i]) * up[i] for i in range(3))

    captured, shown, scale, turn = FINISH_POSES[index]
    # Moved along `up` by a, the product shows at height(shown) + scale * a on the panel
    # and at height(captured) + a in the photograph.
    a = max((PANEL_HEIGHT - height(shown)) / scale, PHOTO_LOWEST - height(captured))
    local = rotate(euler_to_quat(0, -turn, 0), tuple(a * u for u in up))
    return [round(v, 2) for v in local]


def _base_model(kind):
    return BASE[kind.replace("_keychain", "")]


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
                     position=(0, 0, 27))


def product(kind):
    index = KINDS.index(kind)

    def build(scene):
        model_name, model = _base_model(kind)
        keychain = kind.endswith("_keychain")
        start = MOVE_IN_FROM if keychain else (0, TABLE_Y, 0)
        root = scene.obj(NAMES[index], position=start)
        main = scene.obj("MainProduct", parent=root)
        for node in model().roots:
            models.objects(scene, node, main, model_name)
        chains, holders = [], []
        if keychain:
            for i, where in enumerate(KEYCHAINS[model_name]):
                holders.append(ref(_keychain(scene, main, i, where, False, "").key))
                chains.append(ref("Keychain%d" % i))
        if "ProductInfo" not in scene.unbuilt_types:
            root.add(comp("ProductInfo", _ProductMove=list(MOVE_IN_TO),
                          MainProduct=ref("MainProduct"), MobilePhoneKeychains=chains,
                          MobilePhoneKeychainsGemsHolders=holders, ProductNum=index,
                          _ProductMoveForSS=capture_offset(index),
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
            (x, y, z), heading = KEYCHAINS[model_name][0]
            if model_name == "phone":
                y = -1.5  # the screen side faces the customer's visitor
            chain = scene.obj("Keychain", parent=root, position=(x, y, z), euler=(0, heading, 0))
            for node in p.keychain().roots:
                models.objects(scene, node, chain, "keychain")
    return build


def placing(kind, entry=0):
    """A placing template: its local pose is the gem art's on the product (relative to
    MainProduct) or on the keychain (relative to the holder)."""
    model_name, _ = _base_model(kind)

    def build(scene):
        if kind.endswith("_keychain"):
            s = CHARM_SCALE
            scene.obj("Placing " + NAMES[KINDS.index(kind)] + " %d" % entry, position=CHARM_OFFSET,
                      scale=(s, s, s))
        else:
            position, s = ON_PRODUCT[model_name]
            scene.obj("Placing " + NAMES[KINDS.index(kind)], position=position, scale=(s, s, s))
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
