#include "flow/player_controller.h"

#include <string>

#include "painting/image_manager.h"

namespace gp {

GP_REGISTER_COMPONENT(PlayerController);

void PlayerController::Fields(FieldVisitor& v) {
  Field(v, "TotalGems", TotalGems);
  Field(v, "TotalGemsPlaced", TotalGemsPlaced);
  Field(v, "CurrentStickNumber", CurrentStickNumber);
}

// The first one created stays the instance; a later one lives on beside it.
void PlayerController::Awake() {
  ClaimInstance(Instance, *this, OnDuplicate::Keep);
}

void PlayerController::StickSelection(std::int32_t i) {
  ImageManager* board = ImageManager::Instance.Get();
  if (!board) {
    Log::Error("StickSelection: there is no live board to take the sticks from");
    return;
  }
  const auto& sticks = board->Sticks;
  const auto count = static_cast<std::int32_t>(sticks.size());
  auto stickAt = [&](std::int32_t index) -> GameObject* {
    return index >= 0 && index < count ? sticks[static_cast<std::size_t>(index)].Get() : nullptr;
  };
  GameObject* previous = stickAt(CurrentStickNumber);
  GameObject* next = stickAt(i);
  if (!previous || !next) {
    Log::Error("StickSelection: stick " + std::to_string(previous ? i : CurrentStickNumber) +
               " is not in the board's list of " + std::to_string(count) + " sticks");
    return;
  }
  previous->SetActive(false);
  // The stick buttons' images, the pen driver's active stick and the stick's gem
  // display follow here once the screen flow and the pen driver exist.
  next->transform().SetPosition(previous->transform().position());
  next->SetActive(true);
  CurrentStickNumber = i;
}

}  // namespace gp
