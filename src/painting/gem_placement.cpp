/*
 * Carries out what happens when a gem lands on a block: covering it, switching off its collider,
 * showing effects and counting toward the next ad. The functions do not call one another, except
 * that CountAdInterval leads to OfferInGameAd. The block's isPlayed flag and the player's gem
 * counter are the state that lasts between calls.
 */
#include "painting/gem_placement.h"

#include <string>

#include <exception>
#include <stdexcept>

#include "ads/ads_manager.h"
#include "flow/player_controller.h"
#include "flow/ui_manager.h"
#include "painting/game_controller.h"
#include "painting/image_manager.h"
#include "platform/physics.h"
#include "platform/render.h"

namespace gp {

// Collects and checks everything before changing anything, so false leaves the block untouched,
// whether it was already covered or lacks a part.
bool CoverBlock(PerBlockData& block) {
  if (block.isPlayed) return false;
  const ImageManager* board = ImageManager::Instance.Get();
  const GameController* game = GameController::Instance.Get();
  GameObject* gem = block.Dimond.Get();
  Renderer* renderer = gem ? GemRenderer(*gem) : nullptr;
  const TextLabel* label = block.Imagetext.Get();
  const std::optional<int> group = label ? ParseGroupNumber(label->text.value()) : std::nullopt;
  if (!board || !game || !renderer || !group ||
      *group >= static_cast<int>(board->blockData.size())) {
    Log::Error("No gem can land on \"" + block.gameObject().name +
               "\": it needs a gem copy with a renderer, a label naming a colour group of the "
               "live board and a live game state");
    return false;
  }
  if (GameObject* marker = block.Image.Get()) marker->SetActive(false);
  label->gameObject().SetActive(false);
  block.isPlayed = true;
  // The material goes on before the colour, since colouring first would tint the one being
  // replaced. The gem is activated after both, so it appears already in its group's colour.
  renderer->SetMaterial(game->DimondMat);
  renderer->material().color = board->blockData[static_cast<std::size_t>(*group)].OriginolColor;
  gem->SetActive(true);
  return true;
}

void DisableBlockBox(GameObject& block) {
  if (auto* box = block.GetComponent<BoxCollider>()) box->SetEnabled(false);
}

void SpawnPlacementEffects(PerBlockData& block, bool withImpact) {
  const PlayerController* player = PlayerController::Instance.Get();
  if (!player) return;
  Transform& under = block.transform();
  auto spawn = [&](const Ref<GameObject>& effect) {
    if (GameObject* templ = effect.Get()) Instantiate(*templ, &under);
  };
  // A block with MobileImage set gets its own stars and never the impact, whatever withImpact
  // says.
  if (block.MobileImage) {
    spawn(player->StarsForMobile);
    return;
  }
  spawn(player->Stars);
  if (withImpact) spawn(player->Impact);
}

void PlayFirstChildAnimation(GameObject& object) {
  Transform& t = object.transform();
  if (t.childCount() == 0) return;
  if (auto* animation = t.GetChild(0).gameObject().GetComponent<SimpleAnimation>())
    animation->Play();
}

// With TotalGems at 50, the 50th gem resets the counter and offers an ad. The reset comes first,
// so a new interval begins even when no ad can be offered.
void CountAdInterval() {
  PlayerController* player = PlayerController::Instance.Get();
  if (!player) return;
  ++player->TotalGemsPlaced;
  if (player->TotalGemsPlaced != player->TotalGems) return;
  player->TotalGemsPlaced = 0;
  OfferInGameAd();
}

// Only starts the countdown object. An unavailable ad returns quietly, while a missing manager or
// countdown is thrown and caught here, so it ends as a log line and does not interrupt gem
// placement.
void OfferInGameAd() {
  try {
    AdsManager* ads = AdsManager::Instance.Get();
    if (!ads) throw std::runtime_error("there is no ads manager");
    if (!ads->CheckInterstitialIsAvailable()) return;
    UIManager* ui = UIManager::Instance.Get();
    GameObject* countdown = ui ? ui->InGameAdLoader.Get() : nullptr;
    if (!countdown) throw std::runtime_error("the screen flow has no in-game ad countdown");
    countdown->SetActive(true);
  } catch (const std::exception& error) {
    Log::Info(std::string("Exception : ") + error.what());
  }
}

}  // namespace gp
