#include "platform/render/scene_collector.h"

#include <algorithm>
#include <cmath>

namespace gp {
namespace {

Color Multiply(const Color& a, const Color& b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// A conservative radius of a box of half extents `half` (in model space) under `model`.
float BoundingRadius(const Mat4& model, const Vec3& half) {
  return glm::length(Vec3(model[0])) * std::fabs(half.x) +
         glm::length(Vec3(model[1])) * std::fabs(half.y) +
         glm::length(Vec3(model[2])) * std::fabs(half.z);
}

template <class T>
void EraseRemoved(std::vector<T*>& list, const std::unordered_set<const Component*>& removed) {
  list.erase(std::remove_if(list.begin(), list.end(), [&](T* c) { return removed.count(c) != 0; }),
             list.end());
}

}  // namespace

// What an orthographic camera can see: a box in its own space. Perspective cameras
// cull nothing.
struct SceneCollector::ViewBox {
  bool culls = false;
  Mat4 view{1.0f};
  float halfWidth = 0, halfHeight = 0, near = 0, far = 0;

  explicit ViewBox(const Camera& camera) {
    if (!camera.orthographic) return;
    culls = true;
    view = camera.ViewMatrix();
    halfHeight = std::fabs(camera.orthographicSize);
    halfWidth = halfHeight * camera.aspect();
    near = camera.nearClipPlane;
    far = camera.farClipPlane;
  }
  bool Sees(const Vec3& centre, float radius) const {
    if (!culls) return true;
    const Vec3 v(view * Vec4(centre, 1));
    return std::fabs(v.x) <= halfWidth + radius && std::fabs(v.y) <= halfHeight + radius &&
           v.z + radius >= near && v.z - radius <= far;
  }
};

void SceneCollector::Add(Component& component) {
  if (removed_.count(&component) != 0) Compact();  // a new component at a freed address
  if (auto* camera = ComponentCast<Camera>(component)) {
    cameras_.push_back(camera);
  } else if (auto* mesh = ComponentCast<MeshRenderer>(component)) {
    meshes_.push_back(mesh);
  } else if (auto* sprite = ComponentCast<SpriteRenderer>(component)) {
    sprites_.push_back(sprite);
  } else if (auto* label = ComponentCast<TextLabel>(component)) {
    labels_.push_back(label);
  } else if (auto* burst = ComponentCast<ParticleBurst>(component)) {
    bursts_.push_back(burst);
  } else if (auto* light = ComponentCast<Light>(component)) {
    lights_.push_back(light);
  }
}

void SceneCollector::Remove(Component& component) {
  if (ComponentCast<Camera>(component) || ComponentCast<Renderer>(component) ||
      ComponentCast<TextLabel>(component) || ComponentCast<ParticleBurst>(component) ||
      ComponentCast<Light>(component))
    removed_.insert(&component);
}

void SceneCollector::Compact() {
  if (removed_.empty()) return;
  EraseRemoved(cameras_, removed_);
  EraseRemoved(meshes_, removed_);
  EraseRemoved(sprites_, removed_);
  EraseRemoved(labels_, removed_);
  EraseRemoved(bursts_, removed_);
  EraseRemoved(lights_, removed_);
  removed_.clear();
}

void SceneCollector::ActiveCameras(std::vector<const Camera*>& out) {
  Compact();
  out.clear();
  for (const Camera* camera : cameras_) {
    if (camera->isActiveAndEnabled()) out.push_back(camera);
  }
  std::stable_sort(out.begin(), out.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
}

const Light* SceneCollector::ActiveLight() {
  Compact();
  for (const Light* light : lights_) {
    if (light->isActiveAndEnabled()) return light;
  }
  return nullptr;
}

void SceneCollector::Collect(const Camera& camera, SceneDrawList& out) {
  Compact();
  out.Clear();
  const ViewBox box(camera);
  CollectMeshes(camera, box, out);
  CollectSprites(camera, box, out);
  CollectBursts(camera, box, out);
  CollectLabels(camera, box, out);
}

void SceneCollector::CollectMeshes(const Camera& camera, const ViewBox& box, SceneDrawList& out) {
  for (MeshRenderer* renderer : meshes_) {
    if (!renderer->mesh || !renderer->isActiveAndEnabled()) continue;
    if (!camera.SeesLayer(renderer->gameObject().layer())) continue;
    const Mesh& mesh = renderer->mesh->mesh();
    if (mesh.Empty()) continue;
    const Mat4& model = renderer->transform().localToWorldMatrix();
    const Vec3 centre = (mesh.BoundsMin() + mesh.BoundsMax()) * 0.5f;
    const Vec3 half = (mesh.BoundsMax() - mesh.BoundsMin()) * 0.5f;
    if (!box.Sees(Vec3(model * Vec4(centre, 1)), BoundingRadius(model, half))) continue;

    DrawItem& item = out.items.emplace_back();
    item.mesh = &mesh;
    item.model = model;
    if (const Material* material = renderer->sharedMaterial.get()) {
      item.tint = material->color;
      item.texture = ViewOf(material->mainTexture);
      item.shading = static_cast<Shading>(material->shading);
    } else {
      item.tint = Color::White();
      item.texture = {};
      item.shading = Shading::Lit;
    }
    item.transparent = item.tint.a < 1;
    item.sortOrder = renderer->sortingOrder;
  }
}

const Mesh* SceneCollector::SpriteQuad(const Sprite& sprite) {
  const Texture* texture = sprite.texture.get();
  const Vec4& r = sprite.rect;
  if (!texture || r.z <= 0 || r.w <= 0 ||
      (r.x == 0 && r.y == 0 && r.z == texture->Width() && r.w == texture->Height()))
    return &quad_;
  const auto key = std::make_tuple(r.x, r.y, r.z, r.w, texture->Width(), texture->Height());
  auto& part = partQuads_[key];
  if (!part) {
    const float w = static_cast<float>(texture->Width());
    const float h = static_cast<float>(texture->Height());
    std::vector<Vec2> uvs = quad_.Uvs();
    for (Vec2& uv : uvs)
      uv = Vec2((r.x + uv.x * r.z) / w, (r.y + uv.y * r.w) / h);
    part =
        std::make_unique<Mesh>(quad_.Positions(), quad_.Normals(), std::move(uvs), quad_.Indices());
  }
  return part.get();
}

void SceneCollector::CollectSprites(const Camera& camera, const ViewBox& box, SceneDrawList& out) {
  for (SpriteRenderer* renderer : sprites_) {
    const Sprite* sprite = renderer->sprite.get();
    if (!sprite || !renderer->isActiveAndEnabled()) continue;
    if (!camera.SeesLayer(renderer->gameObject().layer())) continue;
    const Vec2 size = sprite->WorldSize();
    if (!(size.x > 0) || !(size.y > 0)) continue;
    const Mat4& world = renderer->transform().localToWorldMatrix();
    // The unit quad scaled to the sprite and moved so that the pivot sits on the origin.
    const Vec2 offset((0.5f - sprite->pivot.x) * size.x, (0.5f - sprite->pivot.y) * size.y);
    Mat4 model;
    model[0] = world[0] * size.x;
    model[1] = world[1] * size.y;
    model[2] = world[2];
    model[3] = world[0] * offset.x + world[1] * offset.y + world[3];
    if (!box.Sees(Vec3(model[3]), BoundingRadius(model, Vec3(0.5f, 0.5f, 0)))) continue;

    DrawItem& item = out.items.emplace_back();
    item.mesh = SpriteQuad(*sprite);
    item.model = model;
    const Material* material = renderer->sharedMaterial.get();
    item.tint = material ? Multiply(renderer->color, material->color) : renderer->color;
    item.texture = ViewOf(sprite->texture);
    item.shading = Shading::Unlit;
    item.transparent = true;
    item.sortOrder = renderer->sortingOrder;
  }
}

void SceneCollector::CollectBursts(const Camera& camera, const ViewBox& box, SceneDrawList& out) {
  const glm::mat3 facing = glm::mat3_cast(camera.transform().rotation());
  for (ParticleBurst* burst : bursts_) {
    if (!burst->isPlaying() || !burst->isActiveAndEnabled()) continue;
    if (!camera.SeesLayer(burst->gameObject().layer())) continue;
    const float size = burst->size;
    if (!(size > 0)) continue;
    const TextureRef texture = ViewOf(burst->texture);
    for (const ParticleBurst::Particle& particle : burst->particles()) {
      if (!box.Sees(particle.position, size)) continue;
      DrawItem& item = out.items.emplace_back();
      item.mesh = &quad_;
      item.model = Mat4(facing * size);
      item.model[3] = Vec4(particle.position, 1);
      item.tint = burst->ColorOf(particle);
      item.texture = texture;
      item.shading = Shading::Unlit;
      item.transparent = true;
      item.sortOrder = 0;
    }
  }
}

void SceneCollector::CollectLabels(const Camera& camera, const ViewBox& box, SceneDrawList& out) {
  for (TextLabel* label : labels_) {
    if (label->text.empty() || !(label->fontSize > 0) || !label->isActiveAndEnabled()) continue;
    if (!camera.SeesLayer(label->gameObject().layer())) continue;
    const Mat4& model = label->transform().localToWorldMatrix();
    // Glyphs are about as wide as a line is high at most, and a text has no more lines
    // than characters: a square of one more than its length around the origin holds it.
    const float reach = static_cast<float>(label->text.size() + 1) * label->fontSize;
    if (!box.Sees(Vec3(model[3]), BoundingRadius(model, Vec3(reach, reach, 0)))) continue;

    if (out.textCount == out.texts.size()) out.texts.emplace_back();
    TextItem& text = out.texts[out.textCount++];
    text.text.assign(label->text);
    text.model = model;
    text.size = label->fontSize;
    text.color = label->color;
    text.align = label->alignment;
  }
}

}  // namespace gp
