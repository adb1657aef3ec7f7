/*
 * Makes the templates that boards are built from and moves them between the engine and the content
 * folder. BuildBoardContent creates the gems, markers and sticks and registers each under a fixed
 * name; LoadBoardContent fetches them from the template library by those same names.
 * WriteBoardContent runs the whole path: it brings in the stick models, saves the marker picture,
 * reads it back as an asset, builds the content around it and saves each template as JSON. The
 * load and the write report failure by returning false with a reason in the error string.
 */
#include "painting/board_tool/board_content.h"

#include "painting/board_tool/play_content.h"
#include "painting/board_tool/stick_content.h"
#include "painting/image_manager.h"
#include "platform/engine.h"
#include "platform/render.h"

namespace gp::board {
namespace {

constexpr int kMarkerPixels = 32;

std::shared_ptr<Material> MakeMaterial(std::string name, ShadingModel shading, Color colour) {
  auto material = std::make_shared<Material>();
  material->name = std::move(name);
  material->shading = shading;
  material->color = colour;
  return material;
}

MeshRenderer& AddMesh(GameObject& object, const std::string& mesh,
                      std::shared_ptr<Material> material) {
  auto& renderer = object.AddComponent<MeshRenderer>();
  renderer.mesh = BuiltinMesh(mesh);
  renderer.sharedMaterial = std::move(material);
  return renderer;
}

// The root sits at the cube's centre with the cube's axes; the cut lies on a child,
// turned so that its table faces the root's +Y and lifted toward the cube's top.
GameObject& BuildGem(Engine& engine, const std::string& cut, Color colour) {
  GameObject& root = engine.CreateTemplate(cut);
  GameObject& mesh = root.CreateChild("Cut");
  mesh.transform().SetLocalPose(Vec3(0, 0.3f, 0), EulerToQuat(Vec3(90, 0, 0)), Vec3(0.9f));
  AddMesh(mesh, cut, MakeMaterial(cut, ShadingModel::Gem, colour));
  return root;
}

// A block marker: root, holder, then the marker sprite and the number label, facing a
// camera that looks down onto the board. The phone-case marker sits under cubes that
// are turned so their forward axis points up and scaled up by 1 / kPhoneCaseGemScale;
// its own pose undoes that, so both markers end up alike in the world.
GameObject& BuildMarker(Engine& engine, const std::shared_ptr<Sprite>& sprite, bool phoneCase) {
  GameObject& root = engine.CreateTemplate(phoneCase ? "BlockMarkerPhone" : "BlockMarker");
  const float lift = 0.5f + kMarkerLift;
  if (phoneCase) {
    // With the cube's turn of -90 degrees, 180 gives the 90 of the plain marker, and the world
    // offset is lift * kPhoneCaseGemScale * size / kPhoneCaseGemScale = lift * size.
    root.transform().SetLocalPose(Vec3(0, 0, lift * kPhoneCaseGemScale),
                                  EulerToQuat(Vec3(180, 0, 0)), Vec3(kPhoneCaseGemScale));
  } else {
    root.transform().SetLocalPose(Vec3(0, lift, 0), EulerToQuat(Vec3(90, 0, 0)), Vec3(1));
  }
  // The holder must stay the root's first child and the marker the holder's first child:
  // LoadBoardContent finds the sprite by taking child 0 twice.
  GameObject& holder = root.CreateChild("Holder");
  GameObject& marker = holder.CreateChild("Marker");
  auto& renderer = marker.AddComponent<SpriteRenderer>();
  renderer.sprite = sprite;
  // A gentle pulse while the marker is shown; the one-gem placement removes it.
  auto& pulse = marker.AddComponent<SimpleAnimation>();
  // The first and last keys are equal, so the loop restarts without a jump.
  pulse.scaleKeys = {{0, Vec3(1)}, {0.6f, Vec3(1.12f)}, {1.2f, Vec3(1)}};
  pulse.loop = true;
  GameObject& number = holder.CreateChild("Number");
  number.SetLayer(LayerMask::NameToLayer("Water"));
  // After the root's turn the local -Z side faces up, so this small offset keeps the number in
  // front of the sprite instead of in its plane.
  number.transform().SetLocalPosition(Vec3(0, 0, -0.01f));
  auto& label = number.AddComponent<TextLabel>();
  label.fontSize = 0.45f;
  label.color = Color::Black();
  return root;
}

const Color kGemWhite{1, 1, 1, 1};

}  // namespace

std::shared_ptr<Texture> MakeMarkerPicture() {
  auto picture = std::make_shared<Texture>(kMarkerPixels, kMarkerPixels, Rgba8{255, 255, 255, 80});
  for (int y = 0; y < kMarkerPixels; ++y) {
    for (int x = 0; x < kMarkerPixels; ++x) {
      // Distance to the nearest side: pixel (2, 10) gives min(2, 10, 29, 21) = 2 and is made
      // opaque, while (3, 10) gives 3 and keeps the fill of alpha 80. The result is a frame 3
      // pixels wide around a 26 x 26 interior.
      const int edge = std::min({x, y, kMarkerPixels - 1 - x, kMarkerPixels - 1 - y});
      if (edge < 3) picture->SetPixel32(x, y, Rgba8{255, 255, 255, 255});
    }
  }
  picture->name = "block_marker";
  return picture;
}

std::shared_ptr<Sprite> MakeMarkerSprite(std::shared_ptr<Texture> picture) {
  auto sprite = std::make_shared<Sprite>();
  sprite->name = "block_marker";
  sprite->texture = std::move(picture);
  // 32 pixels at 32 / 0.9 pixels per unit make the sprite 0.9 units wide, and deriving this from
  // kMarkerPixels keeps that width if the resolution changes.
  sprite->pixelsPerUnit = kMarkerPixels / 0.9f;
  return sprite;
}

BoardContent BuildBoardContent(Engine& engine, std::shared_ptr<Sprite> markerSprite) {
  auto& library = engine.Service<TemplateLibrary>();
  BoardContent content;
  const std::string cuts[] = {"GemRound", "GemSquare", "GemHeart"};
  // cuts is read with the index of kGemTemplates, so the two have to keep the same length and
  // order.
  for (std::size_t k = 0; k < kGemTemplates.size(); ++k) {
    GameObject& gem = BuildGem(engine, cuts[k], kGemWhite);
    library.Register(std::string(kGemTemplates[k]), gem);
    content.gems.push_back(&gem);
  }
  content.marker = &BuildMarker(engine, markerSprite, false);
  content.phoneMarker = &BuildMarker(engine, markerSprite, true);
  content.singleStick = &BuildStick(engine, false, &content.problems);
  content.tripleStick = &BuildStick(engine, true, &content.problems);
  // Problems do not stop the build: the templates are registered and returned all the same, so a
  // caller that needs complete sticks has to test content.problems, as WriteBoardContent does.
  if (!content.problems.empty())
    Log::Error("The sticks lack parts of their pens: " + content.problems);
  library.Register(std::string(kMarkerTemplate), *content.marker);
  library.Register(std::string(kPhoneMarkerTemplate), *content.phoneMarker);
  library.Register(std::string(kSingleStickTemplate), *content.singleStick);
  library.Register(std::string(kTripleStickTemplate), *content.tripleStick);
  content.markerSprite = std::move(markerSprite);
  return content;
}

// Gathers the missing names before failing, so one error lists them all, and fills a local copy
// first so that content is unchanged when the result is false.
bool LoadBoardContent(Engine& engine, BoardContent& content, std::string* error) {
  auto& library = engine.Service<TemplateLibrary>();
  std::string missing;
  auto get = [&](std::string_view name) {
    GameObject* found = library.Get(name);
    if (!found) missing += (missing.empty() ? "" : ", ") + std::string(name);
    return found;
  };
  BoardContent loaded;
  for (std::string_view name : kGemTemplates)
    loaded.gems.push_back(get(name));
  loaded.marker = get(kMarkerTemplate);
  loaded.phoneMarker = get(kPhoneMarkerTemplate);
  loaded.singleStick = get(kSingleStickTemplate);
  loaded.tripleStick = get(kTripleStickTemplate);
  if (!missing.empty()) {
    if (error)
      *error =
          "the content folder " + library.contentDir().string() + " lacks the templates " + missing;
    return false;
  }
  // The board's marker sprite is the one its marker template shows.
  GameObject& holder = loaded.marker->transform().GetChild(0).gameObject();
  if (auto* renderer =
          holder.transform().childCount() > 0
              ? holder.transform().GetChild(0).gameObject().GetComponent<SpriteRenderer>()
              : nullptr)
    loaded.markerSprite = renderer->sprite;
  content = std::move(loaded);
  return true;
}

bool WriteBoardContent(Engine& engine, const std::filesystem::path& contentDir,
                       std::string* error) {
  auto& library = engine.Service<TemplateLibrary>();
  library.SetContentDir(contentDir);
  if (!BringStickModels(contentDir, error)) return false;
  const auto spritePath = contentDir / kMarkerSpriteFile;
  std::error_code ignored;
  // A folder that cannot be created is not reported here; that is left to the save that follows,
  // whose error names the path.
  std::filesystem::create_directories(spritePath.parent_path(), ignored);
  if (auto saved = SavePngFile(spritePath, *MakeMarkerPicture()); !saved.Ok()) {
    if (error) *error = "cannot write " + spritePath.string() + ": " + saved.error;
    return false;
  }
  // The picture is referred to by its file; the sprite's own settings are stored with
  // the templates that use it.
  std::string why;
  auto picture = std::dynamic_pointer_cast<Texture>(
      library.GetAsset("Texture", std::string(kMarkerSpriteFile), &why));
  if (!picture) {
    if (error) *error = why;
    return false;
  }
  BoardContent content = BuildBoardContent(engine, MakeMarkerSprite(picture));
  // Tested before the loop that saves the templates, so sticks with missing parts are not stored;
  // the marker PNG has already been written by then.
  if (!content.problems.empty()) {
    if (error) *error = "the sticks cannot be built: " + content.problems;
    return false;
  }
  const PlayContent play = BuildPlayContent(engine);
  std::vector<std::pair<std::string_view, GameObject*>> files;
  for (const auto& named : play.Named())
    files.push_back(named);
  for (std::size_t k = 0; k < kGemTemplates.size(); ++k)
    files.emplace_back(kGemTemplates[k], content.gems[k]);
  files.emplace_back(kMarkerTemplate, content.marker);
  files.emplace_back(kPhoneMarkerTemplate, content.phoneMarker);
  files.emplace_back(kSingleStickTemplate, content.singleStick);
  files.emplace_back(kTripleStickTemplate, content.tripleStick);
  for (const auto& [name, root] : files) {
    const auto path = contentDir / "templates" / (std::string(name) + ".json");
    std::filesystem::create_directories(path.parent_path(), ignored);
    // Stops at the first failure; the files saved before it stay in the folder.
    if (!SaveObjectFile(engine, path, {root}, error)) return false;
  }
  return true;
}

}  // namespace gp::board
