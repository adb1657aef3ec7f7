#pragma once
// The level controller: the camera and background of the level, the gem art and the end
// product, the placement effects, the ad interval counters and the stick the player
// works with.
#include <cstdint>
#include <vector>

#include "platform/engine.h"

namespace gp {

class PlayerController : public Component {
  GP_COMPONENT(PlayerController)
 public:
  static inline Ref<PlayerController> Instance;

  // The main (orthographic) camera.
  Ref<GameObject> MainCamera;
  // Camera size of the finish zoom when the board completes.
  float OrthographicSize = 0;
  // The background, moved into the finish pose when the board completes.
  Ref<GameObject> Bg;
  // One end product per product kind, in kind order.
  std::vector<Ref<GameObject>> _EndProducts;
  // Product kind of this level: 0 phone, 1 bag, 2 book, 3 to 5 their keychains.
  std::int32_t RandomEndProductDemand = 0;
  // Effects copied at a block when a gem lands on it.
  Ref<GameObject> Stars;
  Ref<GameObject> StarsForMobile;
  Ref<GameObject> Impact;
  // Finish effects.
  Ref<GameObject> EndSparkle;
  Ref<GameObject> Confetti;
  // Played when a colour group is finished.
  Ref<GameObject> BlockEndParticles;
  Ref<GameObject> CurrentProduct;
  // The gem art (the board) of this level.
  Ref<GameObject> CurrentGemArt;
  // Gems placed between two in-game ad offers; set when a board starts.
  std::int32_t TotalGems = 0;
  // Gems placed since the last offer.
  std::int32_t TotalGemsPlaced = 0;
  // The stored level.
  std::int32_t CurrentLevel = 0;
  // Index of the chosen stick in the board's stick list.
  std::int32_t CurrentStickNumber = 0;

  void Fields(FieldVisitor& v) override;
  void Awake() override;

  // CurrentProduct becomes a copy of the end product of this level's kind, with no
  // parent and the template's own pose.
  void InstantiateEndProduct();

  // Makes stick i of the live board the working stick: the previous one is hidden, stick
  // i takes its world position and is shown, the stick buttons show which one is chosen,
  // the pen driver moves it and it shows the selected colour.
  void StickSelection(std::int32_t i);

 private:
  // Every stick button shows its picture for "not chosen", then button i its "chosen" one.
  void ShowStickButtons(std::int32_t i);
};

}  // namespace gp
