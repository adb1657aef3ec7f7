"""The main camera under its rig, the lights and the reflection object."""
from scene_parts import world
from scene_parts.scene import comp, ref


def build(scene):
    rig = scene.obj("Camera Rig", position=world.RIG_POSITION, rotation=world.RIG_ROTATION)
    scene.obj("Main Camera", parent=rig, tag="MainCamera", position=world.MENU_LOCAL_POSITION,
              rotation=world.MENU_LOCAL_ROTATION, components=[
                  comp("Camera", orthographic=True, orthographicSize=world.MENU_CAMERA_SIZE,
                       nearClipPlane=1, farClipPlane=1500,
                       backgroundColor=[0.80, 0.72, 0.95, 1]),
                  # The touch controls of the work view: off until the zoom-in after the
                  # loading screen switches them on. One finger paints with the stick, so
                  # the view pans with two (as it zooms).
                  comp("CameraPan", enabled=False, fingerCount=2),
                  comp("CameraConstraint", enabled=False,
                       minimum=[-60, -1e6, -1e6], maximum=[60, 1e6, 1e6],
                       constrainY=False, constrainZ=False),
                  comp("CameraPinchZoom", enabled=False, minSize=40, maxSize=160)])
    # The menu light comes from over the visitor's shoulder; the work light from high above.
    scene.obj("FirstLight", euler=(28, 18, 0), components=[comp("Light", ambient=0.55)])
    scene.obj("SecondLight", euler=(68, 25, 0), active=False,
              components=[comp("Light", ambient=0.5)])
    scene.obj("ReflectionProbe", position=(0, 60, 0), active=False)
