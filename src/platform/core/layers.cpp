/*
 * Maps layer names to indices and back through one fixed table, and folds names into a bit mask.
 */
#include "platform/core/layers.h"

#include <array>

namespace gp {
namespace {
constexpr std::array<std::string_view, LayerMask::kCount> kLayerNames = {
    "Default", "TransparentFX", "Ignore Raycast", "",        "Water",     "UI",     "", "",
    "Stick",   "Gem",           "Board",          "Product", "Character", "Effects"};
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
  // Unnamed slots hold empty views, which an empty name would otherwise match.
  if (name.empty()) return -1;
  for (int i = 0; i < kCount; ++i) {
    if (kLayerNames[i] == name) return i;
  }
  return -1;
}

std::string_view LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer >= kCount) return {};
  return kLayerNames[layer];
}

std::uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  std::uint32_t mask = 0;
  for (auto name : names) {
    const int layer = NameToLayer(name);
    // Unknown names add no bit. "Gem" is layer 9, so it adds 512.
    if (layer >= 0) mask |= 1u << layer;
  }
  return mask;
}

}  // namespace gp
