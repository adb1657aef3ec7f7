/*
 * Lays a picture out as live scene objects, then checks or relabels the resulting board. The
 * ImageManager component is the shared state: BuildBoard fills its cube list, sticks and
 * references, RunBuilderPasses calls its passes, and CheckPreparedBoard compares the cube list
 * with the colour groups. Order matters: BuildBoard takes the controller made by
 * CreateBuilderGameState, the passes need the wired board, and the check is meant for a board that
 * has been through them. RenumberLabels serves boards whose groups have changed position.
 */
#include "painting/board_tool/board_builder.h"

#include <unordered_map>

#include "painting/per_block_data.h"
#include "painting/validation_script.h"
#include "platform/physics.h"

namespace gp::board {
namespace {

constexpr float kSurfaceThickness = 0.02f;  // of the picture's drawn slab, in cube sizes

std::shared_ptr<Material> PlainMaterial(std::string name, ShadingModel shading, Color colour,
                                        std::shared_ptr<Texture> texture = nullptr) {
  auto material = std::make_shared<Material>();
  material->name = std::move(name);
  material->shading = shading;
  material->color = colour;
  material->mainTexture = std::move(texture);
  return material;
}

void AddCubes(GameObject& blocks, ImageManager& board, int width, int height, float size,
              bool phoneCase) {
  board.AllCubes.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  const Quat phoneTurn = EulerToQuat(Vec3(-90, 0, 0));
  int k = 0;
  // Rows run from the highest z down, so k is also the cube's index in AllCubes, which
  // CheckPreparedBoard expects to find in Value. In a 3 x 2 picture with size 1, cube 0 (row 1,
  // column 0) sits at x = 0 + 0.5 - 1.5 = -1 and z = 1 + 0.5 - 1 = 0.5; cube 3 starts the lower
  // row at z = -0.5.
  for (int row = height - 1; row >= 0; --row) {
    for (int column = 0; column < width; ++column, ++k) {
      GameObject& cube = blocks.CreateChild("Cube (" + std::to_string(k) + ")");
      cube.tag = "Respawn";
      const Vec3 position((static_cast<float>(column) + 0.5f - width * 0.5f) * size, 0.5f * size,
                          (static_cast<float>(row) + 0.5f - height * 0.5f) * size);
      if (phoneCase) {
        cube.transform().SetLocalPose(position, phoneTurn, Vec3(size / kPhoneCaseGemScale));
        cube.AddComponent<PerBlockData>().MobileImage = true;
        // The box size cancels the cube's scale: kPhoneCaseGemScale times size /
        // kPhoneCaseGemScale is one cube size in the world.
        cube.AddComponent<BoxCollider>().size = Vec3(kPhoneCaseGemScale);
      } else {
        cube.transform().SetLocalPose(position, Quat(1, 0, 0, 0), Vec3(size));
      }
      board.AllCubes.emplace_back(&cube);
    }
  }
}

}  // namespace

GameController& CreateBuilderGameState(Engine& engine, const BoardContent& content) {
  auto& controller = engine.CreateGameObject("GameController").AddComponent<GameController>();
  for (GameObject* gem : content.gems)
    controller.Dimond.emplace_back(gem);
  return controller;
}

// Every part is placed in the root's space as its descendant, so the pose set on the root moves
// the whole board. The picture and both stick templates must not be null.
ImageManager& BuildBoard(Engine& engine, const BoardContent& content,
                         std::shared_ptr<Texture> picture, const BoardOptions& options,
                         GameController& controller) {
  const int width = picture->Width();
  const int height = picture->Height();
  const float size = options.cubeSize;
  GameObject& root = engine.CreateGameObject(options.name);
  root.transform().SetLocalPose(options.position, EulerToQuat(options.rotationEuler), Vec3(1));
  auto& board = root.AddComponent<ImageManager>();
  root.AddComponent<ValidationScript>().ImageController = Ref<ImageManager>(&board);

  GameObject& surface = root.CreateChild("Picture");
  surface.tag = "Item";
  surface.transform().SetLocalScale(Vec3(width * size, kSurfaceThickness * size, height * size));
  surface.AddComponent<PictureSurfaceCollider>();
  auto& drawn = surface.AddComponent<MeshRenderer>();
  drawn.mesh = BuiltinMesh("Cube");
  picture->filter = TextureFilter::Point;  // pixel art: each pixel a crisp square
  drawn.sharedMaterial = PlainMaterial(options.name, ShadingModel::Unlit, Color::White(), picture);

  GameObject& plane = root.CreateChild("Plane");
  // One cube wider and deeper than the picture, which leaves a rim of half a cube on each side.
  // With size 1 and a unit cube mesh the picture slab spans y -0.01 to 0.01 and this plane -0.025
  // to -0.015, so their faces do not coincide.
  plane.transform().SetLocalPose(
      Vec3(0, -kSurfaceThickness * size, 0), Quat(1, 0, 0, 0),
      Vec3((width + 1) * size, kSurfaceThickness * 0.5f * size, (height + 1) * size));
  auto& backing = plane.AddComponent<MeshRenderer>();
  backing.mesh = BuiltinMesh("Cube");
  backing.sharedMaterial =
      PlainMaterial("Backing", ShadingModel::Lit, Color{0.96f, 0.96f, 0.98f, 1});

  GameObject& blocks = root.CreateChild("Blocks");
  AddCubes(blocks, board, width, height, size, options.phoneCase);

  // Both sticks wait beside the board; stick 0 is the one shown when the board starts.
  GameObject& sticks = root.CreateChild("Sticks");
  // Two cubes past the picture's edge: a board 10 wide with size 1 puts the sticks at x = 7.
  const Vec3 aside((width * 0.5f + 2) * size, 1.5f * size, 0);
  for (GameObject* stickTemplate : {content.singleStick, content.tripleStick}) {
    GameObject& stick = Instantiate(*stickTemplate, &sticks.transform());
    stick.name = stickTemplate->name;
    stick.transform().SetLocalPose(aside, Quat(1, 0, 0, 0), Vec3(size));
    board.Sticks.emplace_back(&stick);
  }
  board.Sticks[1]->SetActive(false);

  board.CurrentSprite = content.markerSprite;
  board.ImagePrefeb = Ref<GameObject>(options.phoneCase ? content.phoneMarker : content.marker);
  board.Controller = Ref<GameController>(&controller);
  board.Blocks = Ref<GameObject>(&blocks);
  board.Plane = Ref<GameObject>(&plane);
  board.PlaneBool = true;
  board.mat = PlainMaterial("Reveal", ShadingModel::Gem, Color::White());
  return board;
}

// phoneCase must be the value BuildBoard was given, because the cubes and the marker template were
// already chosen by it.
void RunBuilderPasses(ImageManager& board, bool phoneCase) {
  if (phoneCase) {
    board.AssignColorToBlockDataWithMobile();
    board.IntantiateAndAssignReferencesForMobile();
  } else {
    board.AssignColorToBlockData();
    board.IntantiateAndAssignReferences();
  }
}

// Checking goes on after the limit is reached and only the notes are dropped, so a limit of 0
// returns an empty list for any board.
std::vector<std::string> CheckPreparedBoard(const ImageManager& board, std::size_t limit) {
  std::vector<std::string> problems;
  auto note = [&](std::string text) {
    if (problems.size() < limit) problems.push_back(std::move(text));
  };
  std::unordered_map<const GameObject*, int> groupOf;
  std::unordered_map<Color, int, ColorHash> colours;
  for (std::size_t g = 0; g < board.blockData.size(); ++g) {
    const BlocksData& group = board.blockData[g];
    const int index = static_cast<int>(g);
    // emplace keeps the first entry, so with groups 0, 1 and 2 of one colour the notes name 0 and
    // 1, then 0 and 2.
    if (auto [it, fresh] = colours.emplace(group.OriginolColor, index); !fresh)
      note("groups " + std::to_string(it->second) + " and " + std::to_string(g) +
           " have the same colour");
    if (!group.Gem) note("group " + std::to_string(g) + " has no gem template");
    for (const Ref<GameObject>& block : group.Block) {
      const GameObject* object = block.Get();
      if (!object) {
        note("group " + std::to_string(g) + " lists a missing block");
        continue;
      }
      if (auto [it, fresh] = groupOf.emplace(object, index); !fresh)
        note("\"" + object->name + "\" is listed in groups " + std::to_string(it->second) +
             " and " + std::to_string(g));
    }
  }
  for (std::size_t p = 0; p < board.AllCubes.size(); ++p) {
    GameObject* cube = board.AllCubes[p].Get();
    if (!cube) {
      note("cube " + std::to_string(p) + " of the cube list is missing");
      continue;
    }
    const std::string name = "\"" + cube->name + "\"";
    auto* record = cube->GetComponent<PerBlockData>();
    auto* box = cube->GetComponent<BoxCollider>();
    // Skipping the remaining tests gives one note for such a cube instead of several, and lets the
    // code below use record and Imagetext without testing them again.
    if (!record || !record->Image || !record->Imagetext) {
      note(name + " is not a block (no record, marker or label): it lies off the picture");
      continue;
    }
    if (!box || box->enabled()) note(name + " lacks its disabled collision box");
    if (!record->Dimond || record->Dimond->activeSelf()) note(name + " lacks its hidden gem copy");
    if (record->Value != static_cast<std::int32_t>(p))
      note(name + " has Value " + std::to_string(record->Value) + " at position " +
           std::to_string(p));
    auto it = groupOf.find(cube);
    if (it == groupOf.end()) {
      note(name + " is in no colour group");
      continue;
    }
    if (record->Imagetext->text != std::to_string(it->second))
      note(name + " is in group " + std::to_string(it->second) + " but its label reads \"" +
           record->Imagetext->text.value() + "\"");
  }
  // Catches what the loop over the cubes cannot see: a block that is in a group but not in
  // AllCubes, for example 101 grouped blocks against 100 cubes.
  if (groupOf.size() != board.AllCubes.size())
    note(std::to_string(groupOf.size()) + " blocks are in groups but the board has " +
         std::to_string(board.AllCubes.size()) + " cubes");
  return problems;
}

// A label holds its group's index as text, so it goes stale when groups shift: once group 2 is
// removed, the blocks of the former group 3 must read 2, or CheckPreparedBoard reports them.
void RenumberLabels(ImageManager& board) {
  for (std::size_t g = 0; g < board.blockData.size(); ++g) {
    for (const Ref<GameObject>& block : board.blockData[g].Block) {
      auto* record = block ? block->GetComponent<PerBlockData>() : nullptr;
      if (record && record->Imagetext) record->Imagetext->text = std::to_string(g);
    }
  }
}

}  // namespace gp::board
