/*
 * Places three gems in one go once three trigger volumes all touch blocks. The side detectors
 * write their touch flags into the middle component and remember the block they entered. The
 * middle's stay callback waits for all three flags, then covers its own block and has each side
 * cover the remembered one. The flags are the shared state, and they are cleared at each
 * placement.
 */
#include "painting/collision_by_3_block.h"

#include "flow/player_controller.h"
#include "painting/feedback.h"
#include "painting/game_controller.h"
#include "painting/gem_placement.h"
#include "painting/paint_manager.h"

namespace gp {

GP_REGISTER_COMPONENT(CollisionBy3Block);
GP_REGISTER_COMPONENT(LeftTriggerDetector);
GP_REGISTER_COMPONENT(RightTriggerDetector);

namespace {

void CountGem() {
  if (GameController* game = GameController::Instance.Get()) game->CheckAndReduceGemValue();
}

}  // namespace

void CollisionBy3Block::Fields(FieldVisitor& v) {
  Field(v, "LeftOrUperColliderTouch", LeftOrUperColliderTouch);
  Field(v, "MidColliderTouch", MidColliderTouch);
  Field(v, "RightOrLowerColliderTouch", RightOrLowerColliderTouch);
  Field(v, "Leftt", Leftt);
  Field(v, "right", right);
  Field(v, "controller", controller);
}

// The pen component sits on the player's object; if either is absent, controller keeps its earlier
// value and PlaceTriple works without it.
void CollisionBy3Block::Start() {
  PlayerController* player = PlayerController::Instance.Get();
  if (PaintManager* pen = player ? player->GetComponent<PaintManager>() : nullptr)
    controller = Ref<PaintManager>(pen);
}

void CollisionBy3Block::OnTriggerEnter(Collider& other) {
  if (other.gameObject().CompareTag("Respawn")) MidColliderTouch = true;
}

void CollisionBy3Block::OnTriggerExit(Collider&) {
  MidColliderTouch = false;
}

// Checked on stay rather than on enter, because a side may touch its block after the middle has
// already entered.
void CollisionBy3Block::OnTriggerStay(Collider& other) {
  if (!other.gameObject().CompareTag("Respawn")) return;
  if (!LeftOrUperColliderTouch || !MidColliderTouch || !RightOrLowerColliderTouch) return;
  auto* middle = other.gameObject().GetComponent<PerBlockData>();
  if (!middle) return;
  PlaceTriple(*middle);
}

// Left or upper, then right or lower, then the middle are counted; each count can finish
// a colour (and the board) before the next is made. A block reached by two volumes at
// once is covered and counted once.
void CollisionBy3Block::PlaceTriple(PerBlockData& middle) {
  PlayPlacingSound();
  // Cleared before anything is placed, so the next stay call does nothing until new touches have
  // set all three flags again.
  LeftOrUperColliderTouch = MidColliderTouch = RightOrLowerColliderTouch = false;
  PaintManager* pen = controller.Get();
  // The pen is switched off while the blocks change and back on near the end.
  if (pen) pen->SetEnabled(false);
  PlayFirstChildAnimation(gameObject());
  // The result is kept because the middle's count has to wait until both sides have made theirs.
  const bool middleCovered = CoverBlock(middle);
  if (LeftTriggerDetector* left = Leftt.Get()) left->spawnAll3Gems();
  if (RightTriggerDetector* lower = right.Get()) lower->spawnAll3Gems();
  if (middleCovered) CountGem();
  DisableBlockBox(middle.gameObject());
  if (middleCovered) SpawnPlacementEffects(middle, false);
  if (pen) pen->SetEnabled(true);
  CountAdInterval();
}

void SideTriggerDetector::Fields(FieldVisitor& v) {
  Field(v, "MainScript", MainScript);
  Field(v, "otherOBJ", otherOBJ);
  Field(v, "data", data);
  Field(v, "IsLeft", IsLeft);
}

void SideTriggerDetector::SetFlag(bool touching) {
  CollisionBy3Block* middle = MainScript.Get();
  if (!middle) return;
  (IsLeft ? middle->LeftOrUperColliderTouch : middle->RightOrLowerColliderTouch) = touching;
}

void SideTriggerDetector::OnTriggerEnter(Collider& other) {
  GameObject& block = other.gameObject();
  if (!block.CompareTag("Respawn")) return;
  SetFlag(true);
  // Both references outlive the exit and are replaced only when another tagged block is entered.
  // If the block has no PerBlockData, data is empty and spawnAll3Gems only disables the box.
  otherOBJ = Ref<GameObject>(&block);
  data = Ref<PerBlockData>(block.GetComponent<PerBlockData>());
}

void SideTriggerDetector::OnTriggerExit(Collider&) {
  SetFlag(false);
}

// The count depends on CoverBlock succeeding, but the remembered block's box is disabled either
// way.
void SideTriggerDetector::spawnAll3Gems() {
  if (PerBlockData* block = data.Get(); block && CoverBlock(*block)) CountGem();
  if (GameObject* block = otherOBJ.Get()) DisableBlockBox(*block);
}

}  // namespace gp
