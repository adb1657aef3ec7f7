#pragma once
// The level controller: the ad interval counters and the stick the player works with.
#include <cstdint>

#include "platform/engine.h"

namespace gp {

class PlayerController : public Component {
  GP_COMPONENT(PlayerController)
 public:
  static inline Ref<PlayerController> Instance;

  // Gems placed between two in-game ad offers; set when a board starts.
  std::int32_t TotalGems = 0;
  // Gems placed since the last offer.
  std::int32_t TotalGemsPlaced = 0;
  // Index of the chosen stick in the board's stick list.
  std::int32_t CurrentStickNumber = 0;

  void Fields(FieldVisitor& v) override;
  void Awake() override;

  // Makes stick i of the live board the working stick: the previous one is hidden, stick
  // i takes its world position and is shown.
  void StickSelection(std::int32_t i);
};

}  // namespace gp
