// Shade merging, marker hiding and the board reveal of the content tools.
#include <string>

#include "painting/image_manager.h"
#include "painting/per_block_data.h"

namespace gp {
namespace {

PerBlockData* RecordOf(const Ref<GameObject>& block, const char* operation) {
  GameObject* object = block.Get();
  PerBlockData* record = object ? object->GetComponent<PerBlockData>() : nullptr;
  if (!record)
    Log::Error(std::string(operation) + " stopped: a block of the group list has no record");
  return record;
}

}  // namespace

void ImageManager::CombineObjeForDiffernetShades() {
  // Every index must name a group as the list stands when it is used; otherwise the
  // board is left as it was.
  const auto count = static_cast<std::int32_t>(blockData.size());
  bool valid = ParentColor >= 0 && ParentColor < count;
  for (std::int32_t g : ColorsSameAsParent)
    valid = valid && g >= 0 && g < count;
  std::int32_t remaining = count;
  for (auto it = ColorsSameAsParent.rbegin(); valid && it != ColorsSameAsParent.rend(); ++it)
    valid = *it < remaining--;
  if (!valid) {
    Log::Error("CombineObjeForDiffernetShades: ParentColor " + std::to_string(ParentColor) +
               " or an entry of ColorsSameAsParent names no group of the " + std::to_string(count) +
               " groups; nothing was merged");
    return;
  }
  for (std::int32_t g : ColorsSameAsParent) {
    const std::vector<Ref<GameObject>> moved = blockData[static_cast<std::size_t>(g)].Block;
    auto& parent = blockData[static_cast<std::size_t>(ParentColor)].Block;
    parent.insert(parent.end(), moved.begin(), moved.end());
  }
  const auto entries = static_cast<std::int32_t>(ColorsSameAsParent.size());
  Log::Info(std::to_string(entries));
  for (std::int32_t k = entries - 1; k >= 0; --k) {
    Log::Info(std::to_string(entries - 1));
    blockData.erase(blockData.begin() + ColorsSameAsParent[static_cast<std::size_t>(k)]);
  }
}

void ImageManager::TurnOffImageComp() {
  for (const BlocksData& group : blockData) {
    for (const Ref<GameObject>& block : group.Block) {
      PerBlockData* record = RecordOf(block, "TurnOffImageComp");
      if (!record) return;
      if (GameObject* marker = record->Image.Get()) marker->SetActive(false);
    }
  }
}

void ImageManager::TurnOnAllDiamonds() {
  for (const BlocksData& group : blockData) {
    for (const Ref<GameObject>& block : group.Block) {
      PerBlockData* record = RecordOf(block, "TurnOnAllDiamonds");
      if (!record) return;
      if (GameObject* gem = record->Dimond.Get()) {
        gem->SetActive(true);
        if (Renderer* renderer = GemRenderer(*gem)) renderer->SetMaterial(mat);
      }
      if (GameObject* marker = record->Image.Get()) {
        if (Transform* holder = marker->transform().parent()) holder->gameObject().SetActive(false);
      }
    }
  }
}

}  // namespace gp
