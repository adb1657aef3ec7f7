/*
 * Shows one colour group's gem on the stick, using the same index for the visual in Dimonds and
 * for the tint in the live board's blockData.
 */
#include "painting/stick_dimonds.h"

#include <string>

#include "painting/image_manager.h"
#include "painting/per_block_data.h"

namespace gp {

GP_REGISTER_COMPONENT(StickDimonds);

void StickDimonds::SetCurrentDimond(std::int32_t i) {
  // Everything is hidden before the index is checked, so a refused index leaves the stick showing
  // no gem.
  for (const Ref<GameObject>& visual : Dimonds) {
    if (GameObject* object = visual.Get()) object->SetActive(false);
  }
  const ImageManager* board = ImageManager::Instance.Get();
  const auto index = static_cast<std::size_t>(i);
  if (i < 0 || index >= Dimonds.size() || !Dimonds[index] || !board ||
      index >= board->blockData.size()) {
    Log::Error("SetCurrentDimond: group " + std::to_string(i) + " has no gem visual on \"" +
               gameObject().name + "\" (" + std::to_string(Dimonds.size()) +
               " visuals) or no colour on the live board");
    return;
  }
  GameObject& shown = *Dimonds[index];
  shown.SetActive(true);
  if (Renderer* renderer = GemRenderer(shown))
    renderer->material().color = board->blockData[index].OriginolColor;
}

}  // namespace gp
