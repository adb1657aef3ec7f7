"""The customer on the menu stage: body, five dresses, three hairs, the hand that holds the
hint object, and the outfit drawn at every scene start."""
from model_parts import customer as model
from scene_parts import models, world
from scene_parts.scene import comp, ref

# The colours the bag, phone cover and book take, one per scene.
COLOR_VARIATIONS = [(0.97, 0.55, 0.72, 1), (0.45, 0.80, 0.70, 1), (0.66, 0.56, 0.95, 1),
                    (0.45, 0.70, 0.98, 1), (1.00, 0.66, 0.45, 1), (0.98, 0.82, 0.35, 1)]
HINT_HOP = 0.5  # seconds from the scene start to the customer's hint


def build(scene):
    root_node = model.build().roots[0]
    children = {n.name: n for n in root_node.children}
    cx, cy, cz = world.CUSTOMER_POSITION
    stage = scene.obj("PlayerCameraSpace", position=(cx, cy, cz))
    floor = scene.material("Stage", color=(0.98, 0.80, 0.88, 1))
    scene.obj("Stage", parent=stage, position=(0, -3, 0), scale=(160, 6, 160), components=[
        comp("MeshRenderer", material=floor, mesh=scene.mesh("Cube"))])

    player = scene.obj("Player", position=(cx, cy, cz))
    models.objects(scene, children["Body"], player, "customer", renderer="SkinnedMeshRenderer")

    dresses = scene.obj("Dresses", parent=player)
    dress_refs, index = [], []
    for i, node in enumerate(children["Dresses"].children):
        renderer = "MeshRenderer" if i == 4 else "SkinnedMeshRenderer"
        models.objects(scene, node, dresses, "customer", renderer=renderer, active=False)
        dress_refs.append(ref(node.name))
        index.append({"Dress": node.name, "dressvariations": [
            {"texture": models.texture(scene, "customer", node.name + v)} for v in "AB"]})
    hairs = scene.obj("Hairs", parent=player)
    hair_refs = []
    for node in children["Hairs"].children:
        models.objects(scene, node, hairs, "customer", renderer="SkinnedMeshRenderer",
                       active=False)
        hair_refs.append(ref(node.name))
    models.objects(scene, children["Hand"], player, "customer")

    player.add(comp("CharacterController", Character=ref("Player"), Dresses=dress_refs,
                    Hairs=hair_refs, Dressindex=index,
                    Bag=models.material(scene, "bag", "Bag"),
                    MobileCover=models.material(scene, "phone", "MobileCover"),
                    Book=models.material(scene, "book", "Book"),
                    ColorVariations=[list(c) for c in COLOR_VARIATIONS]))
    hop = {"positionKeys": [{"time": 0, "value": [cx, cy, cz]},
                            {"time": HINT_HOP / 2, "value": [cx, cy + 8, cz]},
                            {"time": HINT_HOP, "value": [cx, cy, cz]}]}
    if "ActivatePlayerHint" not in scene.unbuilt_types:
        player.add(comp("ActivatePlayerHint"))
        hop["events"] = [{"time": HINT_HOP, "target": ref("Player", "ActivatePlayerHint"),
                          "operation": "HintAppear"}]
    player.add(comp("SimpleAnimation", **hop))
