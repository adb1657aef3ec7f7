#pragma once
// Removes its object one second after it starts (a finished particle effect).
#include "platform/engine.h"

namespace gp {

class DestroyParticles : public Component {
  GP_COMPONENT(DestroyParticles)
 public:
  void Start() override;
};

}  // namespace gp
