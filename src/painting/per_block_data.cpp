/*
 * Holds a block's references and can make the block look covered in its group's colour. The label
 * text ties the block to the board: ParseGroupNumber reads it as an index, and TurnOnDimonds uses
 * that index to fetch the colour from the live board's blockData. The content-tool passes must
 * have set the label and the gem copy before that.
 */
#include "painting/per_block_data.h"

#include <charconv>

#include "painting/game_controller.h"
#include "painting/image_manager.h"

namespace gp {

GP_REGISTER_COMPONENT(PerBlockData);

void PerBlockData::Fields(FieldVisitor& v) {
  Field(v, "Image", Image);
  Field(v, "Dimond", Dimond);
  Field(v, "BlockImageData", BlockImageData);
  Field(v, "Imagetext", Imagetext);
  Field(v, "Value", Value);
  Field(v, "isPlayed", isPlayed);
  Field(v, "MobileImage", MobileImage);
}

Renderer* GemRenderer(GameObject& gem) {
  if (Renderer* own = gem.GetComponent<Renderer>()) return own;
  return gem.GetComponentInChildren<Renderer>(true);
}

std::optional<int> ParseGroupNumber(std::string_view text) {
  // from_chars would accept a minus sign, so the first character must be a digit.
  if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Text left over, as in "12a", and a number too large for int are both refused; leading zeros
  // pass, so "07" gives 7.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

void PerBlockData::TurnOnDimonds() {
  GameObject* gem = Dimond.Get();
  TextLabel* label = Imagetext.Get();
  ImageManager* board = ImageManager::Instance.Get();
  GameController* game = GameController::Instance.Get();
  Renderer* renderer = gem ? GemRenderer(*gem) : nullptr;
  if (!renderer || !label || !board || !game) {
    Log::Error("TurnOnDimonds on \"" + gameObject().name +
               "\": the block needs a gem copy with a renderer, a number label, a live board "
               "and a live GameController");
    return;
  }
  const std::optional<int> group = ParseGroupNumber(label->text.value());
  if (!group || *group >= static_cast<int>(board->blockData.size())) {
    Log::Error("TurnOnDimonds on \"" + gameObject().name + "\": the label \"" +
               label->text.value() + "\" names no colour group of the board");
    return;
  }
  // The material is replaced before the tint is set; in the other order the colour would go to the
  // material being replaced.
  renderer->SetMaterial(game->DimondMat);
  renderer->material().color = board->blockData[*group].OriginolColor;
  if (GameObject* marker = Image.Get()) marker->SetActive(false);
  label->gameObject().SetActive(false);
  gem->SetActive(true);
}

}  // namespace gp
