/*
 * Hands the component's Gravity field, zero unless set, to the physics world.
 */
#include "painting/gravity_check.h"

#include "platform/physics.h"

namespace gp {

GP_REGISTER_COMPONENT(gravityCheck);

void gravityCheck::Start() {
  Physics::SetGravity(Gravity);
}

}  // namespace gp
