/*
 * Starts the board at play time and works out how often an ad is offered. Awake claims the shared
 * Instance through which other components read blockData. Start then needs a live
 * PlayerController, selects stick 0 on it and gives it the interval derived from the length of the
 * cube list.
 */
#include "painting/image_manager.h"

#include <cmath>

#include "flow/player_controller.h"
#include "painting/game_controller.h"

namespace gp {

GP_REGISTER_COMPONENT(ImageManager);

void ImageManager::Fields(FieldVisitor& v) {
  Field(v, "blockData", blockData);
  Field(v, "AllCubes", AllCubes);
  Field(v, "CurrentColor", CurrentColor);
  Field(v, "CurrentSprite", CurrentSprite);
  Field(v, "ImagePrefeb", ImagePrefeb);
  Field(v, "Controller", Controller);
  Field(v, "ParentColor", ParentColor);
  Field(v, "ColorsSameAsParent", ColorsSameAsParent);
  Field(v, "currentHit", currentHit);
  Field(v, "Sticks", Sticks);
  Field(v, "Blocks", Blocks);
  Field(v, "Plane", Plane);
  Field(v, "PlaneBool", PlaneBool);
  Field(v, "mat", mat);
  Field(v, "i", i);
}

void ImageManager::Awake() {
  ClaimInstance(Instance, *this, OnDuplicate::RemoveComponent);
}

void ImageManager::Start() {
  PlayerController* player = PlayerController::Instance.Get();
  if (!player) {
    Log::Error("The board cannot start: there is no live PlayerController");
    return;
  }
  player->StickSelection(0);
  player->TotalGems = AdIntervalForCubes(AllCubes.size());
}

std::int32_t AdIntervalForCubes(std::size_t cubes) {
  // Both factors and the product are 32-bit floats; the volatile keeps the product from
  // being carried in wider precision before it is widened on purpose.
  const volatile float product = static_cast<float>(cubes) * 0.3f;
  // With 15 cubes the 32-bit product is exactly 4.5, which rounds to the even 4; a wider product
  // would be about 4.50000018 and round to 5.
  const double widened = static_cast<double>(product);
  return static_cast<std::int32_t>(std::nearbyint(widened));
}

void ImageManager::TemprariChanges() {
  for (const Ref<GameObject>& cube : AllCubes) {
    (void)cube.Get();
  }
}

}  // namespace gp
