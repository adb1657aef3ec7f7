// The reference pass: inert blocks, marker sprites, positions and hidden gem copies.
#include <string>

#include "painting/image_manager.h"
#include "painting/per_block_data.h"

namespace gp {

void ImageManager::IntantiateAndAssignReferences() {
  ReferencePass(Variant::Picture);
}

void ImageManager::IntantiateAndAssignReferencesForMobile() {
  ReferencePass(Variant::PhoneCase);
}

// Needs the records, labels and blockData that ColourPass leaves behind. It stops at the first
// cube that does not qualify; the cubes before it stay finished and the ones after it are
// untouched.
void ImageManager::ReferencePass(Variant variant) {
  const bool phoneCase = variant == Variant::PhoneCase;
  const std::string pass =
      phoneCase ? "IntantiateAndAssignReferencesForMobile" : "IntantiateAndAssignReferences";
  for (std::size_t p = 0; p < AllCubes.size(); ++p) {
    GameObject* cube = AllCubes[p].Get();
    PerBlockData* record = cube ? cube->GetComponent<PerBlockData>() : nullptr;
    BoxCollider* box = cube ? cube->GetComponent<BoxCollider>() : nullptr;
    GameObject* marker = record ? record->Image.Get() : nullptr;
    TextLabel* label = record ? record->Imagetext.Get() : nullptr;
    SpriteRenderer* sprite = marker ? marker->GetComponent<SpriteRenderer>() : nullptr;
    if (!record || !box || !sprite || !label) {
      const std::string name = cube ? "\"" + cube->name + "\"" : "(empty entry)";
      Log::Error(pass + " stopped at cube " + std::to_string(p) + " " + name +
                 ": it was not set up as a block by the colour pass (no record, collision "
                 "box, marker sprite or number label); every cube must lie over the picture");
      return;
    }
    box->SetEnabled(false);
    sprite->sprite = CurrentSprite;
    sprite->color = Color{0, 1, 0, 1};
    marker->SetLayer(LayerMask::NameToLayer("Default"));
    // Value is the cube's position in AllCubes, not its group number.
    record->Value = static_cast<std::int32_t>(p);

    const std::optional<int> group = ParseGroupNumber(label->text.value());
    // The label is the block's only link to its group here. With three groups the labels "0" to
    // "2" pass and "3" is refused; by then this cube's box, sprite, layer and Value have already
    // been changed.
    if (!group || *group >= static_cast<int>(blockData.size())) {
      Log::Error(pass + " stopped at cube " + std::to_string(p) + " \"" + cube->name +
                 "\": its label \"" + label->text.value() + "\" names no colour group");
      return;
    }
    // A group without a gem is not an error: the record's gem reference is cleared so that it
    // cannot point at an older copy, and the pass goes on.
    GameObject* gem = blockData[static_cast<std::size_t>(*group)].Gem.Get();
    if (!gem) {
      record->Dimond.Reset();
      Log::Info(std::to_string(record->Value));
      continue;
    }
    GameObject& copy = Instantiate(*gem, &cube->transform());
    record->Dimond = Ref<GameObject>(&copy);
    // The copy stays hidden until the block is covered or the board is revealed.
    copy.SetActive(false);
    if (phoneCase) {
      // Only phone-case copies get a fixed scale and rotation; picture boards keep those of the
      // template.
      copy.transform().SetLocalScale(Vec3(kPhoneCaseGemScale));
      copy.transform().SetLocalEulerAngles(kPhoneCaseGemEuler);
    }
  }
}

}  // namespace gp
