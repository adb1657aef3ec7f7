#pragma once
// What the built-in player's pointer tests play on: a main camera and a button to tap.
#include "platform/engine.h"
#include "platform/render/camera.h"
#include "platform/ui.h"

namespace gp::testing {

// An orthographic main camera 10 units back, 10 units tall at half height.
inline Camera& AddOrthographicMainCamera(Engine& engine) {
  GameObject& object = engine.CreateGameObject("Main Camera");
  object.tag = "MainCamera";
  object.transform().SetPosition(Vec3(0, 0, -10));
  auto& camera = object.AddComponent<Camera>();
  camera.orthographic = true;
  camera.orthographicSize = 10;
  return camera;
}

// A 300 x 100 "Play Button" on a canvas, centred 200 pixels above the bottom middle; each
// click adds one to `clicks`.
inline GameObject& AddPlayButton(Engine& engine, int& clicks) {
  GameObject& canvas = engine.CreateGameObject("Canvas");
  canvas.AddComponent<Canvas>();
  GameObject& object = canvas.CreateChild("Play Button");
  object.AddComponent<RectTransform>().Set({0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {300, 100},
                                           {0, 200});
  object.AddComponent<Image>();
  object.AddComponent<Button>().onClick.AddListener([&clicks] { ++clicks; });
  return object;
}

}  // namespace gp::testing
