#pragma once
// The tip of the one-gem stick, a trigger volume: every waiting block whose collision box
// enters it receives a gem.
#include "platform/engine.h"
#include "platform/physics.h"

namespace gp {

class CollionByBlock : public Component {
  GP_COMPONENT(CollionByBlock)
 public:
  void OnTriggerEnter(Collider& other) override;
};

}  // namespace gp
