"""Where things stand in the main scene's world (Y up, units as the camera sizes assume).

The work area is the table plane y = 0 around the origin: the gem art and its product lie
on it, seen from straight above. The camera hangs under a rig whose pose makes the work
view's local pose (0, 79.4, 200), Euler (152.071, 0, 180) look straight down at the table
from WORK_HEIGHT. The customer stands far behind the table, on the menu stage, seen head-on
by the menu pose.
"""
from scene_parts.scene import euler_to_quat, quat_conj, quat_from_basis, quat_mul, rotate

WORK_LOCAL_POSITION = (0.0, 79.4, 200.0)
WORK_LOCAL_EULER = (152.071, 0.0, 180.0)
WORK_HEIGHT = 400.0

# The work view in the world: looking down (-Y) with +Z at the top of the screen.
_WORK_WORLD = quat_from_basis((1, 0, 0), (0, 0, 1), (0, -1, 0))
RIG_ROTATION = quat_mul(_WORK_WORLD, quat_conj(euler_to_quat(*WORK_LOCAL_EULER)))
_offset = rotate(RIG_ROTATION, WORK_LOCAL_POSITION)
RIG_POSITION = (-_offset[0], WORK_HEIGHT - _offset[1], -_offset[2])

# The menu stage: the customer stands at CUSTOMER_POSITION facing -Z (toward the menu
# camera, which looks along +Z).
CUSTOMER_POSITION = (0.0, 0.0, 3000.0)
MENU_CAMERA_WORLD = (0.0, 139.0, 2600.0)
MENU_CAMERA_EULER = (6.0, 0.0, 0.0)  # a little from above, so the stage shows
MENU_CAMERA_SIZE = 178.0  # the whole customer below the speech bubble


def to_rig_local(world_position, world_rotation):
    """The rig-local pose of a world pose."""
    inv = quat_conj(RIG_ROTATION)
    d = tuple(world_position[i] - RIG_POSITION[i] for i in range(3))
    return rotate(inv, d), quat_mul(inv, world_rotation)


MENU_LOCAL_POSITION, MENU_LOCAL_ROTATION = to_rig_local(MENU_CAMERA_WORLD,
                                                      euler_to_quat(*MENU_CAMERA_EULER))
