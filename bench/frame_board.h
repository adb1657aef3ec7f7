#pragma once
// The board scene the frame benchmarks draw: laid out as the board tool prepares one,
// a picture surface with a grid x grid picture, a backing plane, and per cell a block
// (with its disabled collision box) with its marker sprite, its number label on the
// "Water" layer and its hidden gem; a stick with a trigger tip moves over the board
// every frame, as under the player's finger. With `cubeMeshes` every block also has a
// lit cube mesh of its own (a heavier board than the prepared ones). Drawn headless at
// 1080 x 1920 through an orthographic camera that shows the whole board.
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/layers.h"
#include "platform/core/log.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/render/camera.h"
#include "platform/render/render_service.h"

namespace gp::bench {

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;

inline Vec3 StickPosition(float angle) {
  return Vec3(std::cos(angle) * 20, 1.5f, std::sin(angle) * 20);
}

inline std::shared_ptr<Material> MakeMaterial(ShadingModel shading, Color colour,
                                              std::shared_ptr<Texture> texture = nullptr) {
  auto material = std::make_shared<Material>();
  material->shading = shading;
  material->color = colour;
  material->mainTexture = std::move(texture);
  return material;
}

inline MeshRenderer& AddMesh(GameObject& object, const char* mesh,
                             std::shared_ptr<Material> material) {
  auto& renderer = object.AddComponent<MeshRenderer>();
  renderer.mesh = BuiltinMesh(mesh);
  renderer.sharedMaterial = std::move(material);
  return renderer;
}

// Moves its object round a circle over the board, one step per frame.
class CircleMover : public Component {
  GP_COMPONENT(CircleMover)
 public:
  void Update() override {
    angle_ += 0.02f;
    transform().SetPosition(StickPosition(angle_));
  }

 private:
  float angle_ = 0;
};

struct BoardScene {
  std::unique_ptr<Engine> engine;
  const int kGrid;
  RenderService* render = nullptr;
  Camera* camera = nullptr;
  GameObject* stick = nullptr;  // the moving stick (its body is drawn, its tip is not)

  BoardScene(bool cubeMeshes, int grid) : kGrid(grid) {
    Log::SetEcho(false);
    EngineConfig config;
    config.screenWidth = kWidth;
    config.screenHeight = kHeight;
    config.dataDir = std::filesystem::temp_directory_path() / "gempaint-bench-frame";
    engine = std::make_unique<Engine>(config);
    render = &RenderService::Configure(*engine, DisplaySettings{DisplayKind::Headless});
    Build(cubeMeshes);
  }
  ~BoardScene() {
    engine.reset();
    Log::SetEcho(true);
  }

  void Build(bool cubeMeshes) {
    Engine& e = *engine;
    const Color palette[] = {{0.9f, 0.2f, 0.2f, 1}, {0.2f, 0.6f, 0.9f, 1},
                             {0.3f, 0.8f, 0.3f, 1}, {0.95f, 0.8f, 0.2f, 1},
                             {0.7f, 0.3f, 0.8f, 1}, {0.95f, 0.95f, 0.95f, 1}};
    auto picture = std::make_shared<Texture>(kGrid, kGrid);
    for (int y = 0; y < kGrid; ++y) {
      for (int x = 0; x < kGrid; ++x)
        picture->SetPixel(x, y, palette[(x / 8 + y / 8) % 6]);
    }
    auto markerPicture = std::make_shared<Texture>(32, 32, Rgba8{255, 255, 255, 80});
    auto marker = std::make_shared<Sprite>();
    marker->texture = markerPicture;
    marker->pixelsPerUnit = 32 / 0.9f;
    auto cubeMaterial = MakeMaterial(ShadingModel::Lit, Color{0.9f, 0.9f, 0.95f, 1});
    auto gemMaterial = MakeMaterial(ShadingModel::Gem, Color::White());

    GameObject& root = e.CreateGameObject("Board");
    GameObject& surface = root.CreateChild("Picture");
    surface.tag = "Item";
    surface.transform().SetLocalScale(Vec3(kGrid, 0.02f, kGrid));
    AddMesh(surface, "Cube", MakeMaterial(ShadingModel::Unlit, Color::White(), picture));
    GameObject& plane = root.CreateChild("Plane");
    plane.transform().SetLocalPose(Vec3(0, -0.02f, 0), Quat(1, 0, 0, 0),
                                   Vec3(kGrid + 1, 0.01f, kGrid + 1));
    AddMesh(plane, "Cube", MakeMaterial(ShadingModel::Lit, Color{0.96f, 0.96f, 0.98f, 1}));
    GameObject& blocks = root.CreateChild("Blocks");
    const int water = LayerMask::NameToLayer("Water");
    for (int row = 0; row < kGrid; ++row) {
      for (int column = 0; column < kGrid; ++column) {
        const int group = (column / 8 + row / 8) % 6;
        GameObject& cube = blocks.CreateChild("Cube");
        cube.tag = "Respawn";
        cube.transform().SetLocalPosition(
            Vec3(column + 0.5f - kGrid / 2.0f, 0.5f, row + 0.5f - kGrid / 2.0f));
        cube.AddComponent<BoxCollider>().SetEnabled(false);
        if (cubeMeshes) AddMesh(cube, "Cube", cubeMaterial);

        GameObject& markerRoot = cube.CreateChild("BlockMarker");
        markerRoot.transform().SetLocalPose(Vec3(0, 0.51f, 0), EulerToQuat(Vec3(90, 0, 0)),
                                            Vec3(1));
        GameObject& holder = markerRoot.CreateChild("Holder");
        GameObject& markerObject = holder.CreateChild("Marker");
        auto& sprite = markerObject.AddComponent<SpriteRenderer>();
        sprite.sprite = marker;
        sprite.color = Color{0, 1, 0, 1};
        GameObject& number = holder.CreateChild("Number");
        number.SetLayer(water);
        number.transform().SetLocalPosition(Vec3(0, 0, -0.01f));
        auto& label = number.AddComponent<TextLabel>();
        label.text = std::to_string(group + (row % 2) * 10);  // one and two digits
        label.fontSize = 0.45f;

        GameObject& gem = cube.CreateChild("Gem");
        GameObject& cut = gem.CreateChild("Cut");
        cut.transform().SetLocalPose(Vec3(0, 0.3f, 0), EulerToQuat(Vec3(90, 0, 0)), Vec3(0.9f));
        AddMesh(cut, "GemRound", gemMaterial);
        gem.SetActive(false);
      }
    }
    GameObject& stick = e.CreateGameObject("Stick");
    this->stick = &stick;
    GameObject& body = stick.CreateChild("Body");
    body.transform().SetLocalPose(Vec3(0, 0.4f, 0.4f), Quat(1, 0, 0, 0), Vec3(0.2f, 2.4f, 0.2f));
    AddMesh(body, "Cube", MakeMaterial(ShadingModel::Lit, Color{0.95f, 0.7f, 0.25f, 1}));
    GameObject& tip = stick.CreateChild("Tip");
    tip.SetLayer(LayerMask::kIgnoreRaycast);
    tip.transform().SetLocalPosition(Vec3(0, -1.2f, 0.4f));
    auto& box = tip.AddComponent<BoxCollider>();
    box.isTrigger = true;
    box.size = Vec3(0.4f, 0.8f, 0.4f);
    stick.AddComponent<CircleMover>();

    GameObject& cameraObject = e.CreateGameObject("Main Camera");
    cameraObject.tag = "MainCamera";
    cameraObject.transform().SetPosition(Vec3(0, 30, 0));
    cameraObject.transform().SetEulerAngles(Vec3(90, 0, 0));
    camera = &cameraObject.AddComponent<Camera>();
    camera->cullingMask = LayerMask::kEverything;
    // The whole board across the portrait screen's width.
    camera->orthographicSize = (kGrid / 2.0f + 1) * kHeight / kWidth;
    e.RunFrames(2);  // starts everything
  }
};

}  // namespace gp::bench
