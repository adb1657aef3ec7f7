"""The background behind the customer and the table under the work area."""
from scene_parts import world
from scene_parts.scene import comp


def build(scene):
    quad = scene.mesh("Quad")
    cube = scene.mesh("Cube")
    backdrop = scene.material("Backdrop", shading=0,
                              texture=scene.texture("sprites/ui/loading_backdrop.png"))
    cx, cy, cz = world.CUSTOMER_POSITION
    scene.obj("Bg", position=(cx, cy + 110, cz + 120), scale=(520, 900, 1), components=[
        comp("MeshRenderer", material=backdrop, mesh=quad)])
    floor = scene.material("Floor", color=(0.98, 0.86, 0.92, 1))
    scene.obj("Floor", position=(cx, cy - 2, cz), scale=(900, 4, 600), components=[
        comp("MeshRenderer", material=floor, mesh=cube)])
    table = scene.material("Table", color=(0.99, 0.93, 0.86, 1))
    scene.obj("Table", position=(0, -12, 0), scale=(900, 4, 1200), components=[
        comp("MeshRenderer", material=table, mesh=cube)])
