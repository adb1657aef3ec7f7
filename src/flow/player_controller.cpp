/*
 * Copies the demanded end product into the scene and swaps the stick the player works with.
 * InstantiateEndProduct reads the kind that DrawDemand stored, and InstantiateGemProduct goes on
 * to the gem art only if it returns true. StickSelection works on the live board's sticks, with
 * CurrentStickNumber as the memory between calls, and has ShowStickButtons repeat the choice on
 * the interface.
 */
#include "flow/player_controller.h"

#include <string>

#include "flow/ui_manager.h"
#include "painting/game_controller.h"
#include "painting/image_manager.h"
#include "painting/paint_manager.h"
#include "painting/stick_dimonds.h"

namespace gp {

GP_REGISTER_COMPONENT(PlayerController);

void PlayerController::Fields(FieldVisitor& v) {
  Field(v, "MainCamera", MainCamera);
  Field(v, "OrthographicSize", OrthographicSize);
  Field(v, "Player", Player);
  Field(v, "PlayerCameraSpace", PlayerCameraSpace);
  Field(v, "Bg", Bg);
  Field(v, "_GemArtTemplates", _GemArtTemplates);
  Field(v, "BoardInPlace", BoardInPlace);
  Field(v, "_EndProducts", _EndProducts);
  Field(v, "PlayerHintText", PlayerHintText);
  Field(v, "PlayerHint", PlayerHint);
  Field(v, "RandomGemArtDemand", RandomGemArtDemand);
  Field(v, "RandomEndProductDemand", RandomEndProductDemand);
  Field(v, "Stars", Stars);
  Field(v, "StarsForMobile", StarsForMobile);
  Field(v, "Impact", Impact);
  Field(v, "EndSparkle", EndSparkle);
  Field(v, "Confetti", Confetti);
  Field(v, "BlockEndParticles", BlockEndParticles);
  Field(v, "HandRef", HandRef);
  Field(v, "StaticHintObj", StaticHintObj);
  Field(v, "CurrentProduct", CurrentProduct);
  Field(v, "CurrentGemArt", CurrentGemArt);
  Field(v, "TotalGems", TotalGems);
  Field(v, "TotalGemsPlaced", TotalGemsPlaced);
  Field(v, "CurrentLevel", CurrentLevel);
  Field(v, "CurrentStickNumber", CurrentStickNumber);
}

// The first one created stays the instance; a later one lives on beside it.
void PlayerController::Awake() {
  ClaimInstance(Instance, *this, OnDuplicate::Keep);
}

bool PlayerController::InstantiateEndProduct() {
  const auto kind = RandomEndProductDemand;
  // The range is tested before the cast, since a negative kind would turn into a huge index. An
  // empty entry in the list is refused just like a kind outside it, and CurrentProduct then keeps
  // what it held.
  GameObject* product = kind >= 0 && kind < static_cast<std::int32_t>(_EndProducts.size())
                            ? _EndProducts[static_cast<std::size_t>(kind)].Get()
                            : nullptr;
  if (!product) {
    Log::Error("InstantiateEndProduct: there is no end product of kind " + std::to_string(kind) +
               " among the " + std::to_string(_EndProducts.size()) + " end products");
    return false;
  }
  const Transform& pose = product->transform();
  CurrentProduct = Ref<GameObject>(&Instantiate(*product, pose.position(), pose.rotation()));
  return true;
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
  // Both sticks are looked up before anything changes, so a bad index leaves the present stick
  // shown and chosen.
  if (!previous || !next) {
    Log::Error("StickSelection: stick " + std::to_string(previous ? i : CurrentStickNumber) +
               " is not in the board's list of " + std::to_string(count) + " sticks");
    return;
  }
  // Hiding comes before showing because i may be the current stick: it then goes off and on again,
  // while the reverse order would leave it hidden.
  previous->SetActive(false);
  ShowStickButtons(i);
  // Only the position is handed over, and before the stick is shown, so it does not appear at its
  // old place first.
  next->transform().SetPosition(previous->transform().position());
  next->SetActive(true);
  // The pen driver is looked up on this component's own object; without this step it would still
  // hold the previous stick.
  if (auto* pen = GetComponent<PaintManager>()) pen->bottel = Ref<GameObject>(next);
  // The newly shown stick carries the colour selected last (group 0 when the board starts).
  if (auto* visuals = next->GetComponent<StickDimonds>()) {
    const GameController* game = GameController::Instance.Get();
    visuals->SetCurrentDimond(game ? game->CurrColorNum : 0);
  }
  // Set last, as the lookup above needs the old number and the next call hides the stick named
  // here.
  CurrentStickNumber = i;
}

void PlayerController::ShowStickButtons(std::int32_t i) {
  UIManager* ui = UIManager::Instance.Get();
  if (!ui) return;
  // Skips an index outside either list, so a button without a matching sprite keeps the picture it
  // has.
  auto setSprite = [&](std::int32_t k, const std::vector<std::shared_ptr<Sprite>>& sprites) {
    const auto index = static_cast<std::size_t>(k);
    if (k < 0 || index >= ui->SticksImages.size() || index >= sprites.size()) return;
    if (Image* image = ui->SticksImages[index].Get()) image->sprite = sprites[index];
  };
  for (std::int32_t k = 0; k < static_cast<std::int32_t>(ui->SticksImages.size()); ++k)
    setSprite(k, ui->InActiveStick);
  // Has to follow the loop, which would otherwise overwrite it. With 3 buttons and i = 4, no
  // button shows as chosen.
  setSprite(i, ui->ActiveStick);
}

}  // namespace gp
