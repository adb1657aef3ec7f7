#include "painting/board_tool/stick_content.h"

#include <memory>
#include <vector>

#include "painting/collion_by_block.h"
#include "painting/collision_by_3_block.h"
#include "painting/stick_dimonds.h"
#include "platform/files.h"
#include "platform/gestures.h"
#include "platform/physics.h"
#include "platform/render.h"

namespace gp::board {
namespace {

// A stick model is a few tens of kilobytes; anything near this is not one.
constexpr std::uintmax_t kMaxStickModelBytes = 4u * 1024u * 1024u;

// The pen's parts: each a mesh of the model with the model's material of the same name.
const std::vector<std::string_view> kSinglePenParts = {"Nib", "Grip", "Barrel", "Cap"};
const std::vector<std::string_view> kTriplePenParts = {"Nib", "Grip", "Barrel", "Cap", "Head"};
// The model's white gem mesh: one gem, or the three side by side.
constexpr std::string_view kSingleGemMesh = "Gem";
constexpr std::string_view kTripleGemMesh = "Gems";

std::shared_ptr<Material> MakeMaterial(std::string name, ShadingModel shading, Color colour) {
  auto material = std::make_shared<Material>();
  material->name = std::move(name);
  material->shading = shading;
  material->color = colour;
  return material;
}

void AddMesh(GameObject& object, std::shared_ptr<MeshAsset> mesh,
             std::shared_ptr<Material> material) {
  auto& renderer = object.AddComponent<MeshRenderer>();
  renderer.mesh = std::move(mesh);
  renderer.sharedMaterial = std::move(material);
}

void Note(std::string* problems, const std::string& why) {
  if (problems) *problems += (problems->empty() ? "" : "; ") + why;
}

// An asset of the stick model, or nullptr with the reason noted.
template <class T>
std::shared_ptr<T> ModelAsset(Engine& engine, std::string_view type, std::string_view model,
                              std::string_view part, std::string* problems) {
  std::string why;
  auto asset = std::dynamic_pointer_cast<T>(engine.Service<TemplateLibrary>().GetAsset(
      type, std::string(model) + "#" + std::string(part), &why));
  if (!asset) Note(problems, why.empty() ? "no " + std::string(part) + " in the model" : why);
  return asset;
}

// A tip or side detector: a small trigger box on the ignore-ray layer, so pointer rays
// pass through the stick to the board.
GameObject& AddTip(GameObject& stick, const std::string& name, Vec3 position) {
  GameObject& tip = stick.CreateChild(name);
  tip.SetLayer(LayerMask::kIgnoreRaycast);
  tip.transform().SetLocalPosition(position);
  auto& box = tip.AddComponent<BoxCollider>();
  box.isTrigger = true;
  box.size = Vec3(0.4f, 0.8f, 0.4f);
  return tip;
}

// The dab a tip plays when it places: a quick squash of its first child.
void AddDab(GameObject& tip, const std::shared_ptr<Material>& material) {
  GameObject& dab = tip.CreateChild("Dab");
  dab.transform().SetLocalScale(Vec3(0.3f, 0.1f, 0.3f));
  AddMesh(dab, BuiltinMesh("Cube"), material);
  auto& squash = dab.AddComponent<SimpleAnimation>();
  squash.scaleKeys = {{0, Vec3(0.3f, 0.1f, 0.3f)},
                      {0.08f, Vec3(0.45f, 0.05f, 0.45f)},
                      {0.2f, Vec3(0.3f, 0.1f, 0.3f)}};
  squash.playOnStart = false;
}

// The drawn pen above the tip, and the hidden gem visuals at its tip: one per group
// number, each with a white material of its own for the colour selection to tint.
void AddPen(Engine& engine, GameObject& stick, bool triple, std::string* problems) {
  const std::string_view model = triple ? kTripleStickModel : kSingleStickModel;
  GameObject& pen = stick.CreateChild("Pen");
  pen.transform().SetLocalPosition(Vec3(kStickTip.x, kPenLift, kStickTip.z));
  for (std::string_view part : triple ? kTriplePenParts : kSinglePenParts) {
    auto mesh = ModelAsset<MeshAsset>(engine, "Mesh", model, part, problems);
    auto material = ModelAsset<Material>(engine, "Material", model, part, problems);
    if (mesh && material) AddMesh(pen.CreateChild(std::string(part)), mesh, material);
  }
  auto gemMesh = ModelAsset<MeshAsset>(engine, "Mesh", model,
                                       triple ? kTripleGemMesh : kSingleGemMesh, problems);
  auto& visuals = stick.AddComponent<StickDimonds>();
  GameObject& holder = pen.CreateChild("Gems");
  for (int k = 0; k < kStickGemVisuals; ++k) {
    GameObject& gem = holder.CreateChild("Gem " + std::to_string(k));
    AddMesh(gem, gemMesh ? gemMesh : BuiltinMesh("GemRound"),
            MakeMaterial("StickGem", ShadingModel::Gem, Color::White()));
    gem.SetActive(false);
    visuals.Dimonds.emplace_back(&gem);
  }
}

}  // namespace

// Sticks are sized for cubes of size 1: the pen driver holds a stick 1.5 above the
// surface under the finger and 0.4 nearer, so the tips reach down into the blocks. The
// drag-to-move component is off until the pen driver's first hit after a press.
GameObject& BuildStick(Engine& engine, bool triple, std::string* problems) {
  GameObject& root = engine.CreateTemplate(triple ? "Stick3" : "Stick1");
  auto dab = MakeMaterial(triple ? "Stick3" : "Stick1", ShadingModel::Lit,
                          triple ? Color{0.35f, 0.55f, 0.9f, 1} : Color{0.95f, 0.7f, 0.25f, 1});
  // The drag moves the stick along x; the pen driver pins its height and depth to the
  // surface under the finger.
  auto& drag = root.AddComponent<DragToMove>();
  drag.axes = Vec3(1, 0, 0);
  drag.SetEnabled(false);
  if (triple) {
    const Vec3 side(kThreeGemSpacing, 0, 0);
    GameObject& tip = AddTip(root, "Tip", kStickTip);
    GameObject& leftTip = AddTip(root, "LeftTip", kStickTip - side);
    GameObject& rightTip = AddTip(root, "RightTip", kStickTip + side);
    AddDab(tip, dab);
    auto& middle = tip.AddComponent<CollisionBy3Block>();
    auto& left = leftTip.AddComponent<LeftTriggerDetector>();
    auto& right = rightTip.AddComponent<RightTriggerDetector>();
    left.IsLeft = true;
    left.MainScript = Ref<CollisionBy3Block>(&middle);
    right.MainScript = Ref<CollisionBy3Block>(&middle);
    middle.Leftt = Ref<LeftTriggerDetector>(&left);
    middle.right = Ref<RightTriggerDetector>(&right);
  } else {
    GameObject& tip = AddTip(root, "Tip", kStickTip);
    AddDab(tip, dab);
    tip.AddComponent<CollionByBlock>();
  }
  AddPen(engine, root, triple, problems);
  return root;
}

bool BringStickModels(const std::filesystem::path& contentDir, std::string* error) {
  const std::filesystem::path source = TemplateLibrary::DefaultContentDir();
  for (std::string_view model : kStickModels) {
    const auto target = contentDir / model;
    if (FileExists(target)) continue;
    std::string why;
    const auto bytes = ReadRegularFile(source / model, kMaxStickModelBytes, &why);
    if (!bytes) {
      if (error)
        *error = "the stick model " + std::string(model) + " is in neither " + contentDir.string() +
                 " nor " + source.string() + " (" + why + "); tools/make_models.py makes it";
      return false;
    }
    try {
      CreateFolders(target.parent_path());
      WriteFileAtomic(target, *bytes);
    } catch (const FileError& failed) {
      if (error) *error = failed.what();
      return false;
    }
  }
  return true;
}

}  // namespace gp::board
