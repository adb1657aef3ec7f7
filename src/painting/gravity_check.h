#pragma once
// Sets the physics world's gravity when it starts.
#include "platform/engine.h"

namespace gp {

class gravityCheck : public Component {
  GP_COMPONENT(gravityCheck)
 public:
  Vec3 Gravity{0, 0, 0};
  void Fields(FieldVisitor& v) override { Field(v, "Gravity", Gravity); }
  void Start() override;
};

}  // namespace gp
