/*
 * Recounts the live board's blocks at each Update and shows the covered share as a bar's fill and
 * a percentage. No count is carried from one frame to the next; without a board it is 0 of 0,
 * shown as an empty bar and "0%".
 */
#include "flow/board_progress_bar.h"

#include "painting/image_manager.h"
#include "painting/per_block_data.h"

namespace gp {

GP_REGISTER_COMPONENT(BoardProgressBar);

float BoardProgress::fraction() const {
  if (total == 0) return 0;
  return static_cast<float>(covered) / static_cast<float>(total);
}

std::string BoardProgress::PercentText() const {
  // Multiplies before the whole-number division: 199 of 200 gives 19900 / 200 = 99, where dividing
  // first would give 0.
  const std::size_t whole = total == 0 ? 0 : covered * 100 / total;
  return std::to_string(whole) + "%";
}

BoardProgress CountBoardProgress(const ImageManager& board) {
  BoardProgress progress;
  for (const BlocksData& group : board.blockData) {
    for (const Ref<GameObject>& block : group.Block) {
      const GameObject* object = block.Get();
      const auto* record = object ? object->GetComponent<PerBlockData>() : nullptr;
      // A block without PerBlockData is left out of the total too, so it cannot hold the
      // percentage below 100.
      if (!record) continue;
      ++progress.total;
      if (record->isPlayed) ++progress.covered;
    }
  }
  return progress;
}

void BoardProgressBar::Fields(FieldVisitor& v) {
  Field(v, "fill", fill);
  Field(v, "percent", percent);
}

void BoardProgressBar::Update() {
  const ImageManager* board = ImageManager::Instance.Get();
  const BoardProgress progress = board ? CountBoardProgress(*board) : BoardProgress{};
  if (Image* bar = fill.Get()) bar->fillAmount = progress.fraction();
  if (Text* text = percent.Get()) {
    std::string words = progress.PercentText();
    if (text->text != words) text->text = std::move(words);
  }
}

}  // namespace gp
