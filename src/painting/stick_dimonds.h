#pragma once
// The gem visuals a stick carries, one per colour group number; the one of the
// selected group is shown in that group's colour.
#include <cstdint>
#include <vector>

#include "platform/engine.h"

namespace gp {

class StickDimonds : public Component {
  GP_COMPONENT(StickDimonds)
 public:
  std::vector<Ref<GameObject>> Dimonds;

  void Fields(FieldVisitor& v) override { Field(v, "Dimonds", Dimonds); }

  // Hides every visual, then shows visual i tinted with the colour of group i of the
  // live board.
  void SetCurrentDimond(std::int32_t i);
};

}  // namespace gp
