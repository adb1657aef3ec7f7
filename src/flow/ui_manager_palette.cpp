// The palette of the screen flow: building the buttons from the board's colour groups,
// colour selection and the automatic advance to the next colour with gems left.
#include <string>

#include "flow/player_controller.h"
#include "flow/ui_manager.h"
#include "painting/dimond_btn_controller.h"
#include "painting/game_controller.h"
#include "painting/image_manager.h"
#include "painting/paint_manager.h"
#include "painting/per_block_data.h"
#include "painting/stick_dimonds.h"
#include "platform/physics.h"

namespace gp {
namespace {

// Makes a block touchable (collision box on, marker shown) or inert and unmarked.
void SetBlockLive(const Ref<GameObject>& block, bool live) {
  GameObject* object = block.Get();
  if (!object) return;
  if (auto* box = object->GetComponent<BoxCollider>()) box->SetEnabled(live);
  // A block without a record or a marker still has its box switched; only the marker step is
  // skipped.
  const auto* record = object->GetComponent<PerBlockData>();
  if (GameObject* marker = record ? record->Image.Get() : nullptr) marker->SetActive(live);
}

// The stick in the player's hand: the pen driver's active stick.
GameObject* HeldStick() {
  PlayerController* player = PlayerController::Instance.Get();
  PaintManager* pen = player ? player->GetComponent<PaintManager>() : nullptr;
  return pen ? pen->bottel.Get() : nullptr;
}

}  // namespace

// Button k stands for colour group k: its place in SelectionBtns is the number
// CheckAndUpdateSelection later hands to enableItems. Buttons are appended and the list is not
// cleared here, so it has to be empty beforehand for that match to hold.
void UIManager::UpdateUISelectionBtns() {
  const ImageManager* board = ImageManager::Instance.Get();
  GameObject* templ = ImageBtn.Get();
  GameObject* holder = ImageBtnSpawnPoint.Get();
  if (!board || !templ || !holder) {
    Log::Error(
        "UpdateUISelectionBtns: the palette needs a live board, a button template and "
        "a palette holder");
    return;
  }
  for (std::size_t k = 0; k < board->blockData.size(); ++k) {
    const BlocksData& group = board->blockData[k];
    GameObject& button = Instantiate(*templ, &holder->transform());
    SelectionBtns.emplace_back(&button);
    if (auto* controller = button.GetComponent<DimondBtnController>())
      controller->SetBtn(group.OriginolColor, static_cast<std::int32_t>(k),
                         static_cast<std::int32_t>(group.Block.size()));
  }
}

void UIManager::enableItems(std::int32_t i) {
  GameController* game = GameController::Instance.Get();
  ImageManager* board = ImageManager::Instance.Get();
  if (!game || !board || i < 0 || i >= static_cast<std::int32_t>(board->blockData.size())) {
    Log::Error("enableItems: group " + std::to_string(i) +
               " is not a colour group of the live board");
    return;
  }
  game->CurrColorNum = i;
  // A negative stick number would wrap to a huge unsigned value, fail the size test on the next
  // line and leave shown null.
  const auto stick = static_cast<std::size_t>(game->CurStickNum);
  GameObject* shown = stick < board->Sticks.size() ? board->Sticks[stick].Get() : nullptr;
  if (auto* visuals = shown ? shown->GetComponent<StickDimonds>() : nullptr)
    visuals->SetCurrentDimond(i);
  // The stick the player holds shows the colour it paints, whichever stick it is; without
  // this a stick chosen after the first one kept the colour it was chosen with.
  GameObject* held = HeldStick();
  // When the held stick is the board's current stick it was coloured just above, so it is skipped
  // here.
  if (auto* visuals = held && held != shown ? held->GetComponent<StickDimonds>() : nullptr)
    visuals->SetCurrentDimond(i);
  // The old group goes off before the new one comes on, while PreviousValue still names the old
  // one. If group 2 is picked again after 2, its unplayed blocks end up live; in the other order
  // they would be switched off right after being enabled.
  DisablePreviousBlocks();
  for (const Ref<GameObject>& block : board->blockData[static_cast<std::size_t>(i)].Block) {
    const auto* record = block ? block->GetComponent<PerBlockData>() : nullptr;
    if (record && !record->isPlayed) SetBlockLive(block, true);
  }
  PreviousValue = i;
}

void UIManager::ClickDiomondBtn(std::int32_t index) {
  enableItems(index);
}

void UIManager::DisablePreviousBlocks() {
  const ImageManager* board = ImageManager::Instance.Get();
  if (!board) return;
  const auto previous = static_cast<std::size_t>(PreviousValue);
  // After this early return enableItems still goes on to enable the new group and to store its
  // index, so the next call finds a valid PreviousValue.
  if (PreviousValue < 0 || previous >= board->blockData.size()) {
    Log::Error("DisablePreviousBlocks: PreviousValue " + std::to_string(PreviousValue) +
               " is not a colour group of the live board");
    return;
  }
  for (const Ref<GameObject>& block : board->blockData[previous].Block)
    SetBlockLive(block, false);
}

void UIManager::MarkPaletteButton(std::int32_t p) {
  GameObject* holder = ImageBtnSpawnPoint.Get();
  if (!holder) return;
  Transform& buttons = holder->transform();
  // Visits every child, not just p, so the other frames are cleared in the same pass. A p outside
  // the children, such as -1, clears them all, and button p itself stays unframed when its count
  // is below 1.
  for (int c = 0; c < buttons.childCount(); ++c) {
    GameObject& button = buttons.GetChild(c).gameObject();
    const auto* controller = button.GetComponent<DimondBtnController>();
    SetSelectionFrame(button, c == p && controller && controller->ColorCountVal >= 1);
  }
}

void UIManager::CheckAndUpdateSelection() {
  // The search starts at 0 each time, not at the current colour: with counts 0, 0, 5, 3 it picks p
  // = 2 and returns. When no button has a count of 1 or more, the selection stays as it was.
  for (std::size_t p = 0; p < SelectionBtns.size(); ++p) {
    const GameObject* button = SelectionBtns[p].Get();
    const auto* controller = button ? button->GetComponent<DimondBtnController>() : nullptr;
    if (!controller || controller->ColorCountVal < 1) continue;
    GameObject* holder = ImageBtnSpawnPoint.Get();
    if (holder && static_cast<int>(p) < holder->transform().childCount())
      SetSelectionFrame(holder->transform().GetChild(static_cast<int>(p)).gameObject(), true);
    enableItems(static_cast<std::int32_t>(p));
    return;
  }
}

}  // namespace gp
