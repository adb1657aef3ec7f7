// The colour pass: one ray per cube onto the picture, exact-colour groups, block set-up.
#include <string>

#include "painting/game_controller.h"
#include "painting/image_manager.h"
#include "painting/per_block_data.h"

namespace gp {
namespace {

// Null when the object has too few children, so SetUpBlock can walk down the marker level by level
// and test the result once at the end.
GameObject* ChildAt(GameObject& object, int index) {
  Transform& t = object.transform();
  return index < t.childCount() ? &t.GetChild(index).gameObject() : nullptr;
}

const char* PassName(bool phoneCase) {
  return phoneCase ? "AssignColorToBlockDataWithMobile" : "AssignColorToBlockData";
}

}  // namespace

void ImageManager::AssignColorToBlockData() {
  ColourPass(Variant::Picture);
}

void ImageManager::AssignColorToBlockDataWithMobile() {
  ColourPass(Variant::PhoneCase);
}

// Gives the cube its record and collision box if it lacks them, and its block marker
// if the record has none, then points the record at the marker sprite and the label.
bool ImageManager::SetUpBlock(GameObject& cube) {
  // Record, box and marker are added only where missing, so running the pass again on the same
  // cubes reuses them.
  PerBlockData* record = cube.GetComponent<PerBlockData>();
  if (!record) record = &cube.AddComponent<PerBlockData>();
  if (!cube.GetComponent<BoxCollider>()) cube.AddComponent<BoxCollider>();
  if (!record->Image) {
    GameObject* marker = ImagePrefeb.Get();
    if (!marker) {
      Log::Error("The board has no block marker template (ImagePrefeb) to copy under \"" +
                 cube.name + "\"");
      return false;
    }
    // The copy must become the first child because the lookup below takes child 0 of the cube as
    // the marker, whatever other children the cube has.
    Instantiate(*marker, &cube.transform()).transform().SetAsFirstSibling();
  }
  // The expected layout is cube, marker root, holder, then the sprite as the holder's child 0 and
  // the label as its child 1. TurnOnAllDiamonds relies on the sprite and the label sharing that
  // holder.
  GameObject* root = ChildAt(cube, 0);
  GameObject* holder = root ? ChildAt(*root, 0) : nullptr;
  GameObject* sprite = holder ? ChildAt(*holder, 0) : nullptr;
  GameObject* label = holder ? ChildAt(*holder, 1) : nullptr;
  TextLabel* text = label ? label->GetComponent<TextLabel>() : nullptr;
  if (!sprite || !text) {
    Log::Error("The block marker of \"" + cube.name +
               "\" lacks its holder, marker sprite or number label");
    return false;
  }
  record->Image = Ref<GameObject>(sprite);
  record->Imagetext = Ref<TextLabel>(text);
  return true;
}

// Collects the groups in AllRefColor and copies them to blockData only after the last cube. Any
// early return therefore leaves blockData empty, although cubes handled before it keep their new
// components and label texts.
void ImageManager::ColourPass(Variant variant) {
  const bool phoneCase = variant == Variant::PhoneCase;
  blockData.clear();
  AllRefColor->Clear();
  for (std::size_t p = 0; p < AllCubes.size(); ++p) {
    GameObject* cube = AllCubes[p].Get();
    if (!cube) {
      Log::Error(std::string(PassName(phoneCase)) + " stopped: entry " + std::to_string(p) +
                 " of the cube list is empty");
      return;
    }
    const Transform& t = cube->transform();
    ray = Ray{t.position(), phoneCase ? -t.forward() : -t.up()};
    Log::Info(Physics::Raycast(ray) ? "True" : "False");
    // A cube whose ray misses, or hits something not tagged "Item", is skipped: it joins no group
    // and is not set up here. ReferencePass stops at such a cube if it has no record from before.
    if (!Physics::Raycast(ray, *hit)) continue;
    GameObject* target = hit->gameObject();
    currentHit = Ref<GameObject>(target);
    if (phoneCase) Log::Info("The picked color is :" + cube->name);
    if (!target->CompareTag("Item")) continue;
    if (phoneCase) Log::Info("The picked color is --------------:" + cube->name);

    Renderer* renderer = target->GetComponent<Renderer>();
    Texture* picture = renderer && renderer->sharedMaterial
                           ? renderer->sharedMaterial->mainTexture.get()
                           : nullptr;
    if (!picture) {
      Log::Error(std::string(PassName(phoneCase)) + " stopped: the picture surface \"" +
                 target->name + "\" has no renderer with a picture texture to read");
      return;
    }
    CurrentColor = picture->GetPixelAtUV(hit->textureCoord.x, hit->textureCoord.y);
    Log::Info("The picked color is :" + CurrentColor.ToString());

    // Groups are keyed by the picked colour, so two close shades become two groups until
    // CombineObjeForDiffernetShades merges them.
    if (BlocksData* group = AllRefColor->Find(CurrentColor)) {
      if (!phoneCase) Log::Info("Ref Color Add");
      group->Block.emplace_back(cube);
    } else {
      GameController* controller = Controller.Get();
      if (!controller || controller->Dimond.empty()) {
        Log::Error(std::string(PassName(phoneCase)) +
                   " stopped: there are no gem templates to give a new colour group (the "
                   "Controller's Dimond list is empty)");
        return;
      }
      // The gem template is drawn at random for each new colour, so another run can give the same
      // picture different gems, and two groups can share one.
      const int pick = Random::Range(0, static_cast<int>(controller->Dimond.size()));
      BlocksData& added = AllRefColor->Add(
          BlocksData(CurrentColor, controller->Dimond[static_cast<std::size_t>(pick)]));
      added.Block.emplace_back(cube);
    }
    // The group's index becomes the label text, which ParseGroupNumber later turns back into an
    // index into blockData: a block labelled "2" takes its gem and colour from blockData[2].
    i = AllRefColor->IndexOf(CurrentColor);

    if (!SetUpBlock(*cube)) return;
    Log::Info(std::to_string(i));
    cube->GetComponent<PerBlockData>()->Imagetext->text = std::to_string(i);
  }
  for (const BlocksData& group : AllRefColor->InOrder())
    blockData.push_back(group);
}

}  // namespace gp
