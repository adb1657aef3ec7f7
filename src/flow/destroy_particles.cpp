/*
 * Schedules the destruction of its own object when Start runs.
 */
#include "flow/destroy_particles.h"

namespace gp {

GP_REGISTER_COMPONENT(DestroyParticles);

void DestroyParticles::Start() {
  Destroy(gameObject(), 1.0f);
}

}  // namespace gp
