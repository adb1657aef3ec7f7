#pragma once
// The record on every block (one cube of a board): its marker sprite, number label and
// gem copy, and whether a gem has been placed on it.
#include <optional>
#include <string_view>

#include "platform/engine.h"
#include "platform/render.h"

namespace gp {

class PerBlockData : public Component {
  GP_COMPONENT(PerBlockData)
 public:
  Ref<GameObject> Image;
  Ref<GameObject> Dimond;
  Ref<GameObject> BlockImageData;
  Ref<TextLabel> Imagetext;
  std::int32_t Value = 0;
  bool isPlayed = false;
  bool MobileImage = false;

  void Fields(FieldVisitor& v) override;

  // Makes this block look covered in its group's colour, without counting it.
  void TurnOnDimonds();
};

// The renderer that draws a gem copy: on the copy's root object, or else the first one
// among its descendants (gem templates keep the cut on a child so that its table can
// face the root's +Y). nullptr when there is none.
Renderer* GemRenderer(GameObject& gem);

// The group index that a number label names: its text as a plain decimal integer
// ("0", "12"); nothing for any other text.
std::optional<int> ParseGroupNumber(std::string_view text);

}  // namespace gp
