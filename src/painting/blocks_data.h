#pragma once
// The record of one colour group of a board: its exact picture colour, the gem
// template its blocks receive and the blocks themselves, in the order the builder
// assigned them. Stored with the board template.
#include <utility>
#include <vector>

#include "platform/engine.h"

namespace gp {

struct BlocksData {
  Color OriginolColor;
  Ref<GameObject> Gem;
  std::vector<Ref<GameObject>> Block;

  BlocksData() = default;
  BlocksData(const Color& colour, Ref<GameObject> gem)
      : OriginolColor(colour), Gem(std::move(gem)) {}

  void Fields(FieldVisitor& v) {
    Field(v, "OriginolColor", OriginolColor);
    Field(v, "Gem", Gem);
    Field(v, "Block", Block);
  }
};

}  // namespace gp
