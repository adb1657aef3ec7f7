/*
 * Rebuilds the level text from the player controller on each update and writes it only when it
 * differs.
 */
#include "flow/level_label.h"

#include "flow/player_controller.h"

namespace gp {

GP_REGISTER_COMPONENT(LevelLabel);

void LevelLabel::Fields(FieldVisitor& v) {
  Field(v, "label", label);
  Field(v, "prefix", prefix);
}

std::string LevelLabel::TextFor(std::int32_t levelIndex) const {
  // Widened before adding one, so the largest index, 2147483647, gives 2147483648 instead of
  // overflowing.
  return prefix + std::to_string(static_cast<std::int64_t>(levelIndex) + 1);
}

void LevelLabel::Update() {
  Text* text = label.Get();
  const PlayerController* level = PlayerController::Instance.Get();
  if (!text || !level) return;
  std::string words = TextFor(level->CurrentLevel);
  if (text->text != words) text->text = std::move(words);
}

}  // namespace gp
