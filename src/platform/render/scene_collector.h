#pragma once
// The renderer-facing half of the live scene: the cameras, mesh renderers, sprite
// renderers, 3D text labels and particle bursts that have joined it, and the draw
// items each camera sees. CPU work only; the renderer service hands the result to a
// drawing backend.
//
// Per camera and frame: every active, enabled component whose object's layer is in
// the camera's culling mask, skipping (for orthographic cameras) whatever lies wholly
// outside the view. Buffers are reused from frame to frame, so a steady scene costs
// no allocations.
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <tuple>
#include <unordered_set>
#include <vector>

#include "platform/render.h"
#include "platform/render/camera.h"
#include "platform/render/draw_list.h"
#include "platform/render/particle_burst.h"
#include "platform/render/texture_views.h"

namespace gp {

// One camera's share of a frame.
struct SceneDrawList {
  std::vector<DrawItem> items;
  std::vector<TextItem> texts;
  std::size_t textCount = 0;  // texts[0 .. textCount) are this frame's

  void Clear() {
    items.clear();
    textCount = 0;
  }
  std::span<const TextItem> Texts() const { return {texts.data(), textCount}; }
};

class SceneCollector {
 public:
  // Keeps the component if it is one the renderer draws with (or a camera).
  void Add(Component& component);
  void Remove(Component& component);

  // The active, enabled cameras in rising depth order (equal depths: the order they
  // joined the scene).
  void ActiveCameras(std::vector<const Camera*>& out);
  // The first active and enabled light, or nullptr.
  const Light* ActiveLight();
  // What the camera sees this frame (the list is cleared first).
  void Collect(const Camera& camera, SceneDrawList& out);

  std::size_t CameraCount() const { return cameras_.size(); }
  std::size_t DrawableCount() const {
    return meshes_.size() + sprites_.size() + labels_.size() + bursts_.size();
  }
  // Drops the components removed since the last call (done before any pass).
  void Compact();

 private:
  struct ViewBox;
  void CollectMeshes(const Camera& camera, const ViewBox& box, SceneDrawList& out);
  void CollectSprites(const Camera& camera, const ViewBox& box, SceneDrawList& out);
  void CollectLabels(const Camera& camera, const ViewBox& box, SceneDrawList& out);
  void CollectBursts(const Camera& camera, const ViewBox& box, SceneDrawList& out);
  const Mesh* SpriteQuad(const Sprite& sprite);

  std::vector<Camera*> cameras_;
  std::vector<Light*> lights_;
  std::vector<MeshRenderer*> meshes_;
  std::vector<SpriteRenderer*> sprites_;
  std::vector<TextLabel*> labels_;
  std::vector<ParticleBurst*> bursts_;
  std::unordered_set<const Component*> removed_;
  Mesh quad_ = Mesh::Quad();
  // Quads whose texture coordinates show part of a texture, by the part's pixel
  // rectangle and the texture's size.
  std::map<std::tuple<float, float, float, float, int, int>, std::unique_ptr<Mesh>> partQuads_;
};

}  // namespace gp
