"""Objects drawn with the meshes and materials of a model file (content/models/*.glb)."""
from scene_parts.scene import comp


def objects(scene, node, parent, model, renderer="MeshRenderer", active=True, key_prefix="",
            skip_root=False):
    """Objects for a model node and its children, with the nodes' poses; returns the top one.
    renderer: the renderer type of the node's mesh (or a function of the node's name)."""
    path = "models/%s.glb" % model
    components = []
    if node.mesh is not None:
        kind = renderer(node.name) if callable(renderer) else renderer
        fields = {"mesh": scene.mesh(file=path + "#" + node.name, name=path + "#" + node.name)}
        if node.material is not None:
            fields["material"] = material(scene, model, node.material.name)
        components.append(comp(kind, **fields))
    o = scene.obj(node.name, parent=parent, key=key_prefix + node.name,
                  position=node.translation, rotation=node.rotation, scale=node.scale,
                  active=active, components=components)
    for child in node.children:
        objects(scene, child, o, model, renderer, True, key_prefix)
    return o


def material(scene, model, name):
    """A material of a model file, shared by every user of the same file and name."""
    path = "models/%s.glb#%s" % (model, name)
    return scene.material(path, file=path)


def texture(scene, model, image):
    path = "models/%s.glb#%s" % (model, image)
    return scene.asset("Texture", path, file=path)
