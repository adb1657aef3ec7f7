#pragma once
// Shows the level the player is on, as players count it: the level controller keeps the
// number of finished levels (0 on the first level), and the label reads "Level 1" there.
#include <cstdint>
#include <string>

#include "platform/engine.h"
#include "platform/ui.h"

namespace gp {

class LevelLabel : public Component {
  GP_COMPONENT(LevelLabel)
 public:
  Ref<Text> label;
  std::string prefix = "Level ";

  void Fields(FieldVisitor& v) override;
  // The level controller reads the stored level when it starts, so the label follows it
  // on every frame rather than once.
  void Update() override;

  // The words for the level of this index (0: the first level).
  std::string TextFor(std::int32_t levelIndex) const;
};

}  // namespace gp
