#pragma once
// The fixed table of render and physics layers, by name.
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace gp {

class LayerMask {
 public:
  static constexpr int kCount = 32;
  static constexpr int kDefault = 0;
  static constexpr int kIgnoreRaycast = 2;
  static constexpr int kWater = 4;
  static constexpr int kUI = 5;
  // Every layer except the ignore-ray layer: what ray casts use unless told otherwise.
  static constexpr std::uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycast);
  static constexpr std::uint32_t kEverything = ~0u;

  // -1 for an unknown name.
  static int NameToLayer(std::string_view name);
  // "" for an unnamed layer.
  static std::string_view LayerToName(int layer);
  static std::uint32_t GetMask(std::initializer_list<std::string_view> names);
};

}  // namespace gp
