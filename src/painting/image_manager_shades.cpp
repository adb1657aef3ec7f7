// Shade merging, marker hiding and the board reveal of the content tools.
#include <string>

#include "painting/image_manager.h"
#include "painting/per_block_data.h"

namespace gp {
namespace {

// Gives null, after logging, for an empty reference as well as for an object without a record;
// both callers then give up the whole operation.
PerBlockData* RecordOf(const Ref<GameObject>& block, const char* operation) {
  GameObject* object = block.Get();
  PerBlockData* record = object ? object->GetComponent<PerBlockData>() : nullptr;
  if (!record)
    Log::Error(std::string(operation) + " stopped: a block of the group list has no record");
  return record;
}

}  // namespace

// Returns the first problem found, checking the parent and then the list from front to back. With
// five groups and parent 0, the list 1, 3, 2 is refused at its last entry because 2 comes after 3.
std::string ShadeMergeProblem(std::int32_t parent, const std::vector<std::int32_t>& groups,
                              std::size_t count) {
  // The empty board has its own text because count - 1 would wrap around for an unsigned zero.
  const std::string range = count == 0 ? std::string("the board has no groups")
                                       : "the board has " + std::to_string(count) +
                                             " groups, 0 to " + std::to_string(count - 1);
  if (parent < 0 || static_cast<std::size_t>(parent) >= count)
    return "parent group " + std::to_string(parent) + " is out of range (" + range + ")";
  for (std::size_t k = 0; k < groups.size(); ++k) {
    const std::int32_t g = groups[k];
    if (g < 0 || static_cast<std::size_t>(g) >= count)
      return "group " + std::to_string(g) + " is out of range (" + range + ")";
    if (g == parent) return "group " + std::to_string(g) + " is the parent group itself";
    // Comparing with the previous entry is enough to find duplicates, since everything before it
    // has already been proved ascending.
    if (k > 0 && g == groups[k - 1]) return "group " + std::to_string(g) + " is listed twice";
    if (k > 0 && g < groups[k - 1])
      return "the groups must be listed in ascending order (" + std::to_string(g) +
             " comes after " + std::to_string(groups[k - 1]) + ")";
  }
  return {};
}

// Works in two steps: it first appends the blocks of every listed group to the parent, then erases
// the listed groups, so the indexes stay valid while blocks are copied. With groups A, B, C, D,
// parent 0 and the list 1, 3, A receives the blocks of B and D, and A and C remain, C now at index
// 1.
void ImageManager::CombineObjeForDiffernetShades() {
  // Removing the listed groups from the last to the first removes exactly them only when
  // they are distinct and ascending; any other list would scatter the blocks.
  if (const std::string problem =
          ShadeMergeProblem(ParentColor, ColorsSameAsParent, blockData.size());
      !problem.empty()) {
    Log::Error("CombineObjeForDiffernetShades: " + problem + "; nothing was merged");
    return;
  }
  for (std::int32_t g : ColorsSameAsParent) {
    const std::vector<Ref<GameObject>> moved = blockData[static_cast<std::size_t>(g)].Block;
    auto& parent = blockData[static_cast<std::size_t>(ParentColor)].Block;
    parent.insert(parent.end(), moved.begin(), moved.end());
  }
  const auto entries = static_cast<std::int32_t>(ColorsSameAsParent.size());
  Log::Info(std::to_string(entries));
  // Going from the highest index down keeps the lower ones valid: erasing 1 first would move group
  // 3 to index 2. The counter is signed so that the loop can end at -1, and an empty list never
  // enters it.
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
      // Only the marker sprite is hidden; the number label is its sibling and stays visible.
      if (GameObject* marker = record->Image.Get()) marker->SetActive(false);
    }
  }
}

// Walks the groups rather than AllCubes, so a cube that belongs to no group is left as it is.
void ImageManager::TurnOnAllDiamonds() {
  for (const BlocksData& group : blockData) {
    for (const Ref<GameObject>& block : group.Block) {
      PerBlockData* record = RecordOf(block, "TurnOnAllDiamonds");
      if (!record) return;
      if (GameObject* gem = record->Dimond.Get()) {
        gem->SetActive(true);
        // Every gem gets the board's one material and no tint, unlike TurnOnDimonds, which colours
        // the gem by its group.
        if (Renderer* renderer = GemRenderer(*gem)) renderer->SetMaterial(mat);
      }
      if (GameObject* marker = record->Image.Get()) {
        // Hiding the holder takes the marker sprite and the number label away together.
        if (Transform* holder = marker->transform().parent()) holder->gameObject().SetActive(false);
      }
    }
  }
}

}  // namespace gp
