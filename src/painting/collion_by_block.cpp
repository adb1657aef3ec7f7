#include "painting/collion_by_block.h"

#include "painting/feedback.h"
#include "painting/game_controller.h"
#include "painting/gem_placement.h"
#include "platform/render.h"

namespace gp {

GP_REGISTER_COMPONENT(CollionByBlock);

namespace {

// The marker's authored pulse stops and goes for good.
void RemoveMarkerAnimation(PerBlockData& block) {
  GameObject* marker = block.Image.Get();
  auto* pulse = marker ? marker->GetComponent<SimpleAnimation>() : nullptr;
  if (!pulse) return;
  pulse->Stop();
  Destroy(*pulse);
}

}  // namespace

void CollionByBlock::OnTriggerEnter(Collider& other) {
  auto* block = other.gameObject().GetComponent<PerBlockData>();
  // Only a block that is still waiting receives (and counts) a gem.
  if (!block || block->isPlayed) return;
  PlayPlacingSound();
  PlayFirstChildAnimation(gameObject());
  RemoveMarkerAnimation(*block);
  if (!CoverBlock(*block)) return;
  DisableBlockBox(block->gameObject());
  SpawnPlacementEffects(*block, true);
  if (GameController* game = GameController::Instance.Get()) game->CheckAndReduceGemValue();
  CountAdInterval();
}

}  // namespace gp
