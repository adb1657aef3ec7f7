#pragma once
// An engine drawing headless (Mesa EGL surfaceless) into a small screen, with helpers
// to put cameras and renderers in the scene and look at the pixels of the screen.
// Without a headless GL the tests fail; they never skip.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <ostream>

#include "platform/render.h"
#include "platform/render/camera.h"
#include "platform/render/render_service.h"
#include "support/engine_fixture.h"

namespace gp::testing {

// A screen pixel as read back (0..255 per channel).
inline bool Near(Rgba8 a, Rgba8 b, int tolerance = 2) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

inline int CountPixels(const Texture& screen, const std::function<bool(Rgba8)>& test) {
  int n = 0;
  for (int y = 0; y < screen.Height(); ++y) {
    for (int x = 0; x < screen.Width(); ++x)
      n += test(screen.GetPixel32(x, y)) ? 1 : 0;
  }
  return n;
}

inline Rgba8 CentreOf(const Texture& screen) {
  return screen.GetPixel32(screen.Width() / 2, screen.Height() / 2);
}

class SceneRenderTest : public EngineTest {
 protected:
  static constexpr int kWidth = 96;
  static constexpr int kHeight = 128;

  EngineConfig MakeConfig() override {
    EngineConfig config = EngineTest::MakeConfig();
    config.screenWidth = kWidth;
    config.screenHeight = kHeight;
    return config;
  }

  void SetUp() override {
    EngineTest::SetUp();
    Configure(DisplaySettings{});
  }

  void Configure(const DisplaySettings& settings) {
    render_ = &RenderService::Configure(engine(), settings);
    if (settings.kind == DisplayKind::Headless && !render_->OpenDisplay()) {
      std::string why;
      for (const auto& line : log().Texts())
        why += line + "\n";
      FAIL() << "render tests need a headless GL context (Mesa EGL surfaceless):\n" << why;
    }
  }

  // A window on SDL's offscreen video driver (no display needed); the test's TearDown
  // calls CloseOffscreenWindow before SceneRenderTest::TearDown.
  void OpenOffscreenWindow(int width, int height) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    DisplaySettings settings;
    settings.kind = DisplayKind::Window;
    settings.windowWidth = width;
    settings.windowHeight = height;
    settings.vsync = false;
    Configure(settings);
    if (!render().OpenDisplay()) {
      std::string why;
      for (const auto& line : log().Texts())
        why += line + "\n";
      FAIL() << "SDL's offscreen video driver gives no GL 3.3 context:\n" << why;
    }
  }

  void CloseOffscreenWindow() {
    RenderService::Configure(engine(), DisplaySettings{DisplayKind::None});
    ::unsetenv("SDL_VIDEODRIVER");
  }

  RenderService& render() { return *render_; }

  // An orthographic camera at (0, 0, -10) looking along +Z, seeing `size` units above
  // and below the centre.
  Camera& AddCamera(float size = 1, Color background = Color::White(), float depth = 0) {
    GameObject& object = engine().CreateGameObject("Camera");
    object.transform().SetPosition(Vec3(0, 0, -10));
    auto& camera = object.AddComponent<Camera>();
    camera.orthographicSize = size;
    camera.backgroundColor = background;
    camera.depth = depth;
    return camera;
  }

  static std::shared_ptr<Material> MakeMaterial(Color colour,
                                                ShadingModel shading = ShadingModel::Unlit) {
    auto material = std::make_shared<Material>();
    material->color = colour;
    material->shading = shading;
    return material;
  }

  MeshRenderer& AddCube(Vec3 position, std::shared_ptr<Material> material, float size = 1) {
    GameObject& object = engine().CreateGameObject("Cube");
    object.transform().SetLocalPose(position, Quat(1, 0, 0, 0), Vec3(size));
    auto& renderer = object.AddComponent<MeshRenderer>();
    renderer.mesh = BuiltinMesh("Cube");
    renderer.sharedMaterial = std::move(material);
    return renderer;
  }

  // Runs one frame and reads the screen it drew.
  std::shared_ptr<Texture> Frame() {
    engine().Step();
    return render_->ReadScreen();
  }

 private:
  RenderService* render_ = nullptr;
};

}  // namespace gp::testing

namespace gp {
inline std::ostream& operator<<(std::ostream& out, const Rgba8& p) {
  return out << "(" << int(p.r) << ", " << int(p.g) << ", " << int(p.b) << ", " << int(p.a) << ")";
}
}  // namespace gp
