#include "platform/render/scene_collector.h"

#include <algorithm>
#include <atomic>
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

// The walk waits mostly for its components' memory: each slot asks for what its
// walk reads (the component, and the part of its object that holds the transform's
// change stamp, the active flag and the layer) this many slots ahead.
constexpr std::size_t kReadAhead = 8;

template <class SlotT>
void ReadAhead(std::vector<SlotT>& slots, std::size_t i) {
  if (i + kReadAhead >= slots.size()) return;
  const SlotT& slot = slots[i + kReadAhead];
  if (!slot.component || !slot.object) return;
  const auto* component = reinterpret_cast<const char*>(slot.component);
  __builtin_prefetch(component);
  __builtin_prefetch(component + 64);
  const auto* transformEnd =
      reinterpret_cast<const char*>(&slot.object->transform()) + sizeof(Transform);
  __builtin_prefetch(transformEnd - 8);
  __builtin_prefetch(transformEnd + 24);
}

// Walked means active and enabled; this also guards against an announcement missed.
bool SeenBy(const Component& component, const Camera& camera) {
  const GameObject& object = component.gameObject();
  return component.enabled() && object.activeInHierarchy() && !component.IsDestroyed() &&
         camera.SeesLayer(object.layer());
}

// Where a slot the camera sees goes: handed to `put` (which says where it went) when its
// item is in view, else nowhere (kHidden).
template <class SlotT, class Box, class PutFn>
std::uint32_t PlaceInView(const SlotT& slot, const Box& box, PutFn&& put) {
  if (!slot.drawable || !box.Sees(slot.centre, slot.radius)) return SceneDrawList::kHidden;
  return static_cast<std::uint32_t>(put(slot));
}

// One kind's walk: every slot whose component the camera sees is brought up to date and
// placed; `at` says where each went.
template <class SlotT, class Box, class RefreshFn, class PutFn>
void WalkSlots(std::vector<SlotT>& slots, std::vector<std::uint32_t>& at, const Camera& camera,
               const Box& box, RefreshFn&& refresh, PutFn&& put) {
  at.assign(slots.size(), SceneDrawList::kUnseen);
  for (std::size_t i = 0; i < slots.size(); ++i) {
    ReadAhead(slots, i);
    SlotT& slot = slots[i];
    if (!slot.component || !SeenBy(*slot.component, camera)) continue;
    refresh(slot);
    at[i] = PlaceInView(slot, box, put);
  }
}

// A slot seen by the camera whose item may have changed since the last walk placed it.
constexpr std::uint32_t kRecheck = 0xFFFFFFFBu;

// The slots the last walk saw placed again from what they keep (no component read). With
// `sameView` (the view as at the last walk), only the slots marked kRecheck can have come
// into or gone out of view; the others keep where they were.
template <class SlotT, class Box, class PutFn>
void PlaceAgain(const std::vector<SlotT>& slots, std::vector<std::uint32_t>& at, const Box& box,
                bool sameView, PutFn&& put) {
  for (std::size_t i = 0; i < slots.size(); ++i) {
    const std::uint32_t was = at[i];
    if (was == SceneDrawList::kUnseen) continue;
    if (!sameView || was == kRecheck) {
      at[i] = PlaceInView(slots[i], box, put);
    } else if (was != SceneDrawList::kHidden) {
      at[i] = static_cast<std::uint32_t>(put(slots[i]));
    }
  }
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
    // view * (centre, 1), written out: it runs for every walked item.
    const Vec4 v = view[0] * centre.x + view[1] * centre.y + view[2] * centre.z + view[3];
    return std::fabs(v.x) <= halfWidth + radius && std::fabs(v.y) <= halfHeight + radius &&
           v.z + radius >= near && v.z - radius <= far;
  }
};

// Writes the visible items in order into a kept list, only where they differ from
// what it holds.
class SceneCollector::Writer {
 public:
  explicit Writer(SceneDrawList& list) : list_(list) {
    if (list.itemRevisions.size() != list.items.size()) {  // not as the collector left it
      list.items.clear();
      list.itemRevisions.clear();
      changed_ = true;
    }
  }
  // Writes on from the list's end (the items before it kept as they are).
  struct AtEnd {};
  Writer(SceneDrawList& list, AtEnd) : Writer(list) { next_ = list.items.size(); }
  // Returns where the item went.
  std::uint32_t Put(const DrawItem& item, std::uint64_t revision) {
    if (next_ == list_.items.size()) {
      list_.items.push_back(item);
      list_.itemRevisions.push_back(revision);
      changed_ = true;
    } else if (revision == 0 || list_.itemRevisions[next_] != revision) {
      list_.items[next_] = item;
      list_.itemRevisions[next_] = revision;
      changed_ = true;
    }
    return static_cast<std::uint32_t>(next_++);
  }
  // True when the list changed.
  bool Finish() {
    if (next_ != list_.items.size()) {
      list_.items.resize(next_);
      list_.itemRevisions.resize(next_);
      changed_ = true;
    }
    return changed_;
  }

 private:
  SceneDrawList& list_;
  std::size_t next_ = 0;
  bool changed_ = false;
};

namespace {

std::uint64_t NextListRevision() {
  static std::atomic<std::uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

SceneCollector::MaterialInputs SceneCollector::InputsOf(const Material* material) {
  MaterialInputs inputs;
  inputs.material = material;
  if (material) {
    inputs.color = material->color;
    inputs.texture = ViewOf(material->mainTexture);
    inputs.shading = material->shading;
  }
  return inputs;
}

void SceneCollector::Add(Component& component) {
  if (removed_.count(&component) != 0) Compact();  // a new component at a freed address
  if (auto* camera = ComponentCast<Camera>(component)) {
    cameras_.push_back(camera);
    return;
  }
  if (auto* light = ComponentCast<Light>(component)) {
    lights_.push_back(light);
    return;
  }
  Kind kind;
  if (auto* mesh = ComponentCast<MeshRenderer>(component)) {
    meshes_.push_back(mesh);
    kind = Kind::Mesh;
  } else if (auto* sprite = ComponentCast<SpriteRenderer>(component)) {
    sprites_.push_back(sprite);
    kind = Kind::Sprite;
  } else if (auto* label = ComponentCast<TextLabel>(component)) {
    labels_.push_back(label);
    kind = Kind::Label;
  } else if (auto* burst = ComponentCast<ParticleBurst>(component)) {
    bursts_.push_back(burst);
    kind = Kind::Burst;
  } else {
    return;
  }
  joined_[&component] = {kind, nextOrder_++};
  // A few components joining (a placement's effects) take their places by address one
  // by one; many (a board built) are sorted in when next looked for.
  if (!byAddressStale_ && addedInPlace_ < kMostAddedInPlace) {
    const Placed placed{&component, SizeOf(component, kind)};
    byAddress_.insert(std::upper_bound(byAddress_.begin(), byAddress_.end(), placed,
                                       [](const Placed& a, const Placed& b) {
                                         return std::less<const Component*>()(a.component,
                                                                              b.component);
                                       }),
                      placed);
    ++addedInPlace_;
  } else {
    byAddressStale_ = true;
  }
  NoteStructure(&component);  // brought in as one enabled is
  component.transform().WatchMoves();
  if (component.enableNotified()) Enabled(component);
}

void SceneCollector::Enabled(Component& component) {
  const auto it = joined_.find(&component);
  if (it == joined_.end() || removed_.count(&component) != 0) return;
  const auto [kind, order] = it->second;
  NoteStructure(&component);
  switch (kind) {
    case Kind::Mesh:
      meshWalk_.Join(order, static_cast<MeshRenderer*>(&component));
      break;
    case Kind::Sprite:
      spriteWalk_.Join(order, static_cast<SpriteRenderer*>(&component));
      break;
    case Kind::Label:
      labelWalk_.Join(order, static_cast<TextLabel*>(&component));
      break;
    case Kind::Burst:
      burstWalk_.Join(order, static_cast<ParticleBurst*>(&component));
      break;
  }
}

void SceneCollector::Disabled(Component& component) {
  const auto it = joined_.find(&component);
  if (it == joined_.end()) return;
  const auto [kind, order] = it->second;
  NoteStructure(&component);
  switch (kind) {
    case Kind::Mesh:
      meshWalk_.Leave(order);
      break;
    case Kind::Sprite:
      spriteWalk_.Leave(order);
      break;
    case Kind::Label:
      labelWalk_.Leave(order);
      break;
    case Kind::Burst:
      burstWalk_.Leave(order);
      break;
  }
}

void SceneCollector::Remove(Component& component) {
  if (ComponentCast<Camera>(component) || ComponentCast<Renderer>(component) ||
      ComponentCast<TextLabel>(component) || ComponentCast<ParticleBurst>(component) ||
      ComponentCast<Light>(component)) {
    Disabled(component);  // a component that leaves the scene leaves the walk too
    removed_.insert(&component);
  }
}

void SceneCollector::Compact() {
  if (removed_.empty()) return;
  // A few components leaving (a placement's spent effects) are noted one by one, with
  // their places in the walks, and leave the lists as disabled ones do; many at once
  // make the next frame walk.
  if (removed_.size() <= kMostAddedInPlace) {
    for (const Component* component : removed_) {
      const auto joined = joined_.find(component);
      if (joined == joined_.end()) continue;
      NoteStructure(component);
      departed_.push_back({structure_, component, joined->second.first, joined->second.second});
      if (!byAddressStale_) {
        const auto at =
            std::lower_bound(byAddress_.begin(), byAddress_.end(), component,
                             [](const Placed& placed, const Component* c) {
                               return std::less<const Component*>()(placed.component, c);
                             });
        if (at != byAddress_.end() && at->component == component) byAddress_.erase(at);
      }
    }
    if (departed_.size() > kMostDeparted)  // the oldest are forgotten: their lists walk
      departed_.erase(departed_.begin(), departed_.begin() + kMostDeparted / 2);
  } else {
    byAddressStale_ = true;
    NoteStructure(nullptr);
  }
  EraseRemoved(cameras_, removed_);
  EraseRemoved(meshes_, removed_);
  EraseRemoved(sprites_, removed_);
  EraseRemoved(labels_, removed_);
  EraseRemoved(bursts_, removed_);
  EraseRemoved(lights_, removed_);
  for (const Component* component : removed_)
    joined_.erase(component);
  removed_.clear();
}

void SceneCollector::ClearCaches() {
  NoteStructure(nullptr);
  for (MeshSlot& slot : meshWalk_.Slots())
    slot.made = false;
  for (SpriteSlot& slot : spriteWalk_.Slots())
    slot.made = false;
  for (LabelSlot& slot : labelWalk_.Slots())
    slot.made = false;
  partQuads_.clear();
  spriteStates_.clear();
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
  remade_ = 0;
  looked_ = 0;
  ++collects_;
  const ViewBox box(camera);
  if (CollectMoved(camera, box, out)) return;
  Writer items(out);
  CollectMeshes(camera, box, items, out.seen.meshAt);
  CollectSprites(camera, box, items, out.seen.spriteAt);
  out.seen.particles = CollectBursts(camera, box, items);
  const bool textsChanged = CollectLabels(camera, box, out, out.seen.labelAt);
  if (items.Finish() || textsChanged || out.revision == 0) out.revision = NextListRevision();
  RememberWalk(camera, box, out);
  // Sprites no longer met are forgotten now and then.
  if (spriteStates_.size() > 64 && collects_ % 256 == 0) {
    std::erase_if(spriteStates_,
                  [this](const auto& entry) { return entry.second.seen + 256 < collects_; });
  }
}

void SceneCollector::Make(MeshSlot& slot, MeshInputs inputs) {
  MeshRenderer& renderer = *slot.component;
  slot.made = true;
  slot.stamp = renderer.transform().ChangeStamp();
  slot.inputs = inputs;
  slot.drawable = inputs.mesh != nullptr && !inputs.mesh->Empty();
  ++remade_;
  if (!slot.drawable) return;
  const Mesh& mesh = *inputs.mesh;
  const Mat4& model = renderer.transform().localToWorldMatrix();
  const Vec3 centre = (mesh.BoundsMin() + mesh.BoundsMax()) * 0.5f;
  const Vec3 half = (mesh.BoundsMax() - mesh.BoundsMin()) * 0.5f;
  slot.centre = Vec3(model * Vec4(centre, 1));
  slot.radius = BoundingRadius(model, half);

  if (!slot.item) slot.item = std::make_unique<DrawItem>();
  DrawItem& item = *slot.item;
  item.mesh = &mesh;
  item.model = model;
  if (inputs.material.material) {
    item.tint = inputs.material.color;
    item.texture = inputs.material.texture;
    item.shading = static_cast<Shading>(inputs.material.shading);
  } else {
    item.tint = Color::White();
    item.texture = {};
    item.shading = Shading::Lit;
  }
  item.transparent = item.tint.a < 1;
  item.sortOrder = inputs.sortingOrder;
  item.revision = slot.revision = nextRevision_++;
}

void SceneCollector::Refresh(MeshSlot& slot) {
  MeshRenderer& renderer = *slot.component;
  MeshInputs inputs;
  if (renderer.mesh) {
    inputs.mesh = &renderer.mesh->mesh();
    inputs.meshId = inputs.mesh->Id();
    inputs.meshVersion = inputs.mesh->Version();
  }
  inputs.material = InputsOf(renderer.sharedMaterial.get());
  inputs.sortingOrder = renderer.sortingOrder;
  if (!slot.made || slot.stamp != renderer.transform().ChangeStamp() || !(slot.inputs == inputs))
    Make(slot, inputs);
}

void SceneCollector::CollectMeshes(const Camera& camera, const ViewBox& box, Writer& out,
                                   std::vector<std::uint32_t>& at) {
  std::vector<MeshSlot>& slots = meshWalk_.Slots();
  looked_ += slots.size();
  WalkSlots(
      slots, at, camera, box, [&](MeshSlot& slot) { Refresh(slot); },
      [&](const MeshSlot& slot) { return out.Put(*slot.item, slot.revision); });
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

const SceneCollector::SpriteState& SceneCollector::StateOf(const Sprite* of) {
  static const SpriteState kNone;
  if (!of) return kNone;
  const Sprite& sprite = *of;
  SpriteValues values;
  values.texture = ViewOf(sprite.texture);
  values.rect = sprite.rect;
  values.pivot = sprite.pivot;
  values.pixelsPerUnit = sprite.pixelsPerUnit;
  SpriteState& state = spriteStates_[&sprite];
  if (state.serial == 0 || !(state.values == values)) {
    state.values = values;
    state.serial = nextSpriteSerial_++;
  }
  state.seen = collects_;
  return state;
}

void SceneCollector::Make(SpriteSlot& slot, const SpriteValues& values) {
  SpriteRenderer& renderer = *slot.component;
  slot.made = true;
  slot.stamp = renderer.transform().ChangeStamp();
  ++remade_;
  const Sprite* sprite = slot.sprite;
  const Vec2 size = sprite ? sprite->WorldSize() : Vec2(0);
  slot.drawable = sprite != nullptr && size.x > 0 && size.y > 0;
  if (!slot.drawable) return;
  const Mat4& world = renderer.transform().localToWorldMatrix();
  // The unit quad scaled to the sprite and moved so that the pivot sits on the origin.
  const Vec2 offset((0.5f - sprite->pivot->x) * size.x, (0.5f - sprite->pivot->y) * size.y);
  Mat4 model;
  model[0] = world[0] * size.x;
  model[1] = world[1] * size.y;
  model[2] = world[2];
  model[3] = world[0] * offset.x + world[1] * offset.y + world[3];
  slot.centre = Vec3(model[3]);
  slot.radius = BoundingRadius(model, Vec3(0.5f, 0.5f, 0));

  if (!slot.item) slot.item = std::make_unique<DrawItem>();
  DrawItem& item = *slot.item;
  item.mesh = SpriteQuad(*sprite);
  item.model = model;
  item.tint = slot.material ? Multiply(slot.color, slot.materialColor) : slot.color;
  item.texture = values.texture;
  item.shading = Shading::Unlit;
  item.transparent = true;
  item.sortOrder = slot.sortingOrder;
  item.revision = slot.revision = nextRevision_++;
}

void SceneCollector::Refresh(SpriteSlot& slot, const SpriteState& state) {
  SpriteRenderer& renderer = *slot.component;
  GameObject& object = renderer.gameObject();
  const Sprite* sprite = renderer.sprite.get();
  const Material* material = renderer.sharedMaterial.get();
  const Color materialColor = material ? material->color.value() : Color();
  if (!slot.made || slot.stamp != object.transform().ChangeStamp() || slot.sprite != sprite ||
      slot.spriteSerial != state.serial || !(slot.color == renderer.color) ||
      slot.material != material || !(slot.materialColor == materialColor) ||
      slot.sortingOrder != renderer.sortingOrder) {
    slot.sprite = sprite;
    slot.spriteSerial = state.serial;
    slot.color = renderer.color;
    slot.material = material;
    slot.materialColor = materialColor;
    slot.sortingOrder = renderer.sortingOrder;
    Make(slot, state.values);
  }
}

void SceneCollector::CollectSprites(const Camera& camera, const ViewBox& box, Writer& out,
                                    std::vector<std::uint32_t>& at) {
  // Sprites are shared by many renderers in a row (a board's markers): the values read
  // from one are read once for the run.
  const Sprite* lastSprite = nullptr;
  const SpriteState* state = nullptr;
  std::vector<SpriteSlot>& slots = spriteWalk_.Slots();
  looked_ += slots.size();
  WalkSlots(
      slots, at, camera, box,
      [&](SpriteSlot& slot) {
        const Sprite* sprite = slot.component->sprite.get();
        if (sprite != lastSprite || !state) {
          lastSprite = sprite;
          state = &StateOf(sprite);
        }
        Refresh(slot, *state);
      },
      [&](const SpriteSlot& slot) { return out.Put(*slot.item, slot.revision); });
}

std::size_t SceneCollector::CollectBursts(const Camera& camera, const ViewBox& box, Writer& out) {
  const glm::mat3 facing = glm::mat3_cast(camera.transform().rotation());
  DrawItem item;
  std::size_t written = 0;
  for (const Burst& walked : burstWalk_.Slots()) {
    ParticleBurst* burst = walked.component;
    if (!burst) continue;
    if (!burst->isPlaying() || !burst->isActiveAndEnabled()) continue;
    if (!camera.SeesLayer(burst->gameObject().layer())) continue;
    const float size = burst->size;
    if (!(size > 0)) continue;
    const TextureRef texture = ViewOf(burst->texture);
    for (const ParticleBurst::Particle& particle : burst->particles()) {
      if (!box.Sees(particle.position, size)) continue;
      item.mesh = &quad_;
      item.model = Mat4(facing * size);
      item.model[3] = Vec4(particle.position, 1);
      item.tint = burst->ColorOf(particle);
      item.texture = texture;
      item.shading = Shading::Unlit;
      item.transparent = true;
      item.sortOrder = 0;
      item.revision = 0;
      out.Put(item, 0);
      ++written;
    }
  }
  return written;
}

bool SceneCollector::AnyBurstPlaying() {
  for (const Burst& walked : burstWalk_.Slots()) {
    if (walked.component && walked.component->isPlaying()) return true;
  }
  return false;
}

void SceneCollector::Make(LabelSlot& slot) {
  TextLabel& label = *slot.component;
  slot.made = true;
  slot.stamp = label.transform().ChangeStamp();
  slot.text.assign(label.text);
  slot.fontSize = label.fontSize;
  slot.color = label.color;
  slot.alignment = label.alignment;
  ++remade_;
  slot.drawable = !label.text->empty() && label.fontSize > 0;
  if (!slot.drawable) return;
  const Mat4& model = label.transform().localToWorldMatrix();
  // Glyphs are about as wide as a line is high at most, and a text has no more lines
  // than characters: a square of one more than its length around the origin holds it.
  const float reach = static_cast<float>(label.text->size() + 1) * label.fontSize;
  slot.centre = Vec3(model[3]);
  slot.radius = BoundingRadius(model, Vec3(reach, reach, 0));

  if (!slot.item) slot.item = std::make_unique<TextItem>();
  TextItem& text = *slot.item;
  text.text.assign(label.text);
  text.model = model;
  text.size = label.fontSize;
  text.color = label.color;
  text.align = label.alignment;
  text.revision = slot.revision = nextRevision_++;
}

void SceneCollector::Refresh(LabelSlot& slot) {
  const TextLabel& label = *slot.component;
  if (!slot.made || slot.stamp != label.transform().ChangeStamp() || slot.text != label.text ||
      !(slot.fontSize == label.fontSize) || !(slot.color == label.color) ||
      slot.alignment != label.alignment)
    Make(slot);
}

bool SceneCollector::PutText(SceneDrawList& out, std::size_t at, const TextItem& kept) {
  if (at < out.textCount && out.textRevisions[at] == kept.revision) return false;
  if (at == out.texts.size()) out.texts.emplace_back();
  if (at >= out.textRevisions.size()) out.textRevisions.resize(at + 1);
  out.textRevisions[at] = kept.revision;
  TextItem& text = out.texts[at];
  text.text.assign(kept.text);
  text.model = kept.model;
  text.size = kept.size;
  text.color = kept.color;
  text.align = kept.align;
  text.revision = kept.revision;
  return true;
}

bool SceneCollector::CollectLabels(const Camera& camera, const ViewBox& box, SceneDrawList& out,
                                   std::vector<std::uint32_t>& at) {
  bool changed = false;
  if (out.textRevisions.size() != out.textCount || out.texts.size() < out.textCount) {
    out.textCount = 0;  // not as the collector left it
    out.textRevisions.clear();
    changed = true;
  }
  std::size_t next = 0;
  std::vector<LabelSlot>& slots = labelWalk_.Slots();
  looked_ += slots.size();
  WalkSlots(
      slots, at, camera, box, [&](LabelSlot& slot) { Refresh(slot); },
      [&](const LabelSlot& slot) {
        changed = PutText(out, next, *slot.item) || changed;
        return next++;
      });
  changed = changed || next != out.textCount;
  out.textCount = next;
  out.textRevisions.resize(next);
  return changed;
}

}  // namespace gp

namespace gp {

bool SceneCollector::SameScene(const Camera& camera, const ViewBox& box,
                               const SceneDrawList& out) const {
  const SceneDrawList::Seen& seen = out.seen;
  return seen.valid && seen.collector == this && seen.camera == &camera &&
         seen.cullingMask == camera.cullingMask && seen.culls == box.culls &&
         out.itemRevisions.size() == out.items.size() &&
         out.textRevisions.size() == out.textCount && out.texts.size() >= out.textCount;
}

void SceneCollector::RememberView(const ViewBox& box, SceneDrawList::Seen& seen) {
  seen.view = box.view;
  seen.box = Vec4(box.halfWidth, box.halfHeight, box.near, box.far);
}

void SceneCollector::RememberWalk(const Camera& camera, const ViewBox& box, SceneDrawList& out) {
  SceneDrawList::Seen& seen = out.seen;
  seen.valid = engine_ != nullptr;
  if (!engine_) return;
  seen.collector = this;
  seen.camera = &camera;
  seen.state = engine_->StateCounter();
  seen.structure = structure_;
  seen.cullingMask = camera.cullingMask;
  seen.culls = box.culls;
  seen.meshGeneration = meshWalk_.Generation();
  seen.spriteGeneration = spriteWalk_.Generation();
  seen.labelGeneration = labelWalk_.Generation();
  RememberView(box, seen);
  engine_->moves().Skip(seen.moves);  // the walk saw every move so far
}

bool SceneCollector::CollectMoved(const Camera& camera, const ViewBox& box, SceneDrawList& out) {
  if (!engine_ || !SameScene(camera, box, out)) return false;
  const std::size_t particles = out.seen.particles;
  if (particles == 0 && !AnyBurstPlaying()) return CollectKept(camera, box, out);
  // Particles are written afresh every frame they play, after every other item: the
  // list is brought up to date without them, and they are written again at its end.
  if (particles > out.items.size()) return false;
  out.items.resize(out.items.size() - particles);
  out.itemRevisions.resize(out.items.size());
  out.seen.particles = 0;
  if (!CollectKept(camera, box, out)) return false;  // the walk writes them
  Writer writer(out, Writer::AtEnd{});
  out.seen.particles = CollectBursts(camera, box, writer);
  writer.Finish();
  out.revision = NextListRevision();
  return true;
}

bool SceneCollector::CollectKept(const Camera& camera, const ViewBox& box, SceneDrawList& out) {
  const bool changes =
      out.seen.state != engine_->StateCounter() || out.seen.structure != structure_;
  if (changes && !TakeChanges(out.seen)) return false;
  moved_.clear();
  if (!engine_->moves().Take(out.seen.moves, moved_)) return false;
  if (changes) {
    // The moved components are brought up to date with the changed ones, and the list is
    // written again from the slots (a change of what is walked moves the items after it).
    const bool sameView = out.seen.view == box.view &&
                          out.seen.box == Vec4(box.halfWidth, box.halfHeight, box.near, box.far);
    if (!ApplyChanges(camera, out) ||
        !(sameView ? WriteAgainKeeping(box, out) : RewriteFromSlots(box, out, false))) {
      out.seen.valid = false;
      return false;
    }
    out.seen.state = engine_->StateCounter();
    out.seen.structure = structure_;
    return true;
  }
  bool inPlace = out.seen.view == box.view &&
                 out.seen.box == Vec4(box.halfWidth, box.halfHeight, box.near, box.far);
  bool changed = false;
  for (Transform* transform : moved_) {
    for (const auto& component : transform->gameObject().Components()) {
      switch (PutMoved(*component, camera, box, out, inPlace, changed)) {
        case Moved::Written:
          break;
        case Moved::InOrOutOfView:
          inPlace = false;
          break;
        case Moved::Walk:
          out.seen.valid = false;
          return false;
      }
    }
  }
  if (!inPlace) {
    if (!RewriteFromSlots(box, out, false)) {
      out.seen.valid = false;
      return false;
    }
    return true;
  }
  if (changed) out.revision = NextListRevision();
  return true;
}

bool SceneCollector::WriteAgainKeeping(const ViewBox& box, SceneDrawList& out) {
  SceneDrawList::Seen& seen = out.seen;
  const std::size_t items = out.items.size();
  const std::size_t texts = out.textCount;
  if (seen.meshAt.size() != meshWalk_.AsWalked().size() ||
      seen.spriteAt.size() != spriteWalk_.AsWalked().size() ||
      seen.labelAt.size() != labelWalk_.AsWalked().size() || out.itemRevisions.size() != items ||
      out.textRevisions.size() != texts || out.texts.size() < texts)
    return false;
  itemPieces_.clear();
  textPieces_.clear();
  // Each slot's place is where its item was (moved along, a run of them at a time), or
  // looked at again.
  bool fits = true;
  const auto keep = [&](auto& slots, std::vector<std::uint32_t>& at, auto& pieces,
                        std::size_t listSize, std::size_t& placed) {
    std::size_t runFrom = 0, runSize = 0;  // a run of the old list, taken whole
    const auto flush = [&] {
      if (runSize > 0) pieces.push_back({runFrom, runSize, nullptr, 0});
      runSize = 0;
    };
    for (std::size_t i = 0; i < at.size(); ++i) {
      const std::uint32_t was = at[i];
      if (was == SceneDrawList::kUnseen || was == SceneDrawList::kHidden) continue;
      if (was == kRecheck) {
        const auto& slot = slots[i];
        if (slot.drawable && box.Sees(slot.centre, slot.radius)) {
          flush();
          pieces.push_back({0, 1, slot.item.get(), slot.revision});
          at[i] = static_cast<std::uint32_t>(placed++);
        } else {
          at[i] = SceneDrawList::kHidden;
        }
      } else if (was < listSize) {
        if (runSize == 0 || runFrom + runSize != was) {
          flush();
          runFrom = was;
        }
        ++runSize;
        at[i] = static_cast<std::uint32_t>(placed++);
      } else {
        fits = false;
        return;
      }
    }
    flush();
  };
  std::size_t itemsPlaced = 0, textsPlaced = 0;
  keep(meshWalk_.AsWalked(), seen.meshAt, itemPieces_, items, itemsPlaced);
  keep(spriteWalk_.AsWalked(), seen.spriteAt, itemPieces_, items, itemsPlaced);
  keep(labelWalk_.AsWalked(), seen.labelAt, textPieces_, texts, textsPlaced);
  if (!fits) return false;
  // The list is written in place: the items and texts between the changes move along.
  bool itemsChanged = false, textsChanged = false;
  if (!WriteListInPlace<DrawItem>(out.items, out.itemRevisions, items, itemsPlaced, itemPieces_,
                                  itemsChanged) ||
      !WriteListInPlace<TextItem>(out.texts, out.textRevisions, texts, textsPlaced, textPieces_,
                                  textsChanged))
    return false;
  out.items.resize(itemsPlaced);
  out.textCount = textsPlaced;
  if (itemsChanged || textsChanged) out.revision = NextListRevision();
  return true;
}

bool SceneCollector::RewriteFromSlots(const ViewBox& box, SceneDrawList& out, bool sameView) {
  SceneDrawList::Seen& seen = out.seen;
  if (sameView && !(seen.view == box.view &&
                    seen.box == Vec4(box.halfWidth, box.halfHeight, box.near, box.far)))
    sameView = false;
  std::vector<MeshSlot>& meshes = meshWalk_.AsWalked();
  std::vector<SpriteSlot>& sprites = spriteWalk_.AsWalked();
  std::vector<LabelSlot>& labels = labelWalk_.AsWalked();
  if (seen.meshAt.size() != meshes.size() || seen.spriteAt.size() != sprites.size() ||
      seen.labelAt.size() != labels.size())
    return false;
  Writer items(out);
  const auto putItem = [&](const auto& slot) { return items.Put(*slot.item, slot.revision); };
  PlaceAgain(meshes, seen.meshAt, box, sameView, putItem);
  PlaceAgain(sprites, seen.spriteAt, box, sameView, putItem);
  bool textsChanged = false;
  std::size_t next = 0;
  PlaceAgain(labels, seen.labelAt, box, sameView, [&](const LabelSlot& slot) {
    textsChanged = PutText(out, next, *slot.item) || textsChanged;
    return next++;
  });
  textsChanged = textsChanged || next != out.textCount;
  out.textCount = next;
  out.textRevisions.resize(next);
  if (items.Finish() || textsChanged) out.revision = NextListRevision();
  RememberView(box, seen);
  return true;
}

namespace {

constexpr std::uint32_t kWalk = 0xFFFFFFFDu;     // only a walk can bring the list up to date
constexpr std::uint32_t kInOrOut = 0xFFFFFFFCu;  // came into view or went out of it

// Where a moved component's item goes in the list now (kUnseen: nowhere), from where
// the last walk put it: a slot the camera did not see stays unseen (only a change of
// state could make it seen), an item in view is written again in its place, and one
// that comes into or goes out of view moves the items after it (kInOrOut). With the
// place, the slot when it was brought up to date.
template <class Walk, class Box, class RefreshFn>
auto MovedPlace(Walk& walk, const std::vector<std::uint32_t>& at, std::uint64_t order,
                const Camera& camera, const Box& box, RefreshFn&& refresh) {
  using Slot = std::remove_reference_t<decltype(walk.AsWalked()[0])>;
  using Place = std::pair<std::uint32_t, const Slot*>;
  const std::size_t index = walk.IndexOf(order);
  // Not walked: not active and enabled, so not drawn (joining the walk is a change).
  if (index == Walk::npos) return Place{SceneDrawList::kUnseen, nullptr};
  if (index >= at.size()) return Place{kWalk, nullptr};
  if (at[index] == SceneDrawList::kUnseen) return Place{SceneDrawList::kUnseen, nullptr};
  Slot& slot = walk.AsWalked()[index];
  if (!slot.component || !SeenBy(*slot.component, camera)) return Place{kWalk, nullptr};
  refresh(slot);
  const bool inView = slot.drawable && box.Sees(slot.centre, slot.radius);
  if (inView != (at[index] != SceneDrawList::kHidden)) return Place{kInOrOut, &slot};
  return Place{at[index], &slot};
}

}  // namespace

SceneCollector::Moved SceneCollector::PutMoved(const Component& component, const Camera& camera,
                                               const ViewBox& box, SceneDrawList& out, bool inPlace,
                                               bool& changed) {
  const auto joined = joined_.find(&component);
  if (joined == joined_.end()) return Moved::Written;  // nothing the collector draws
  ++looked_;
  const auto [kind, order] = joined->second;
  const SceneDrawList::Seen& seen = out.seen;
  const auto outcome = [&](const auto& place, auto&& write) {
    const auto [put, slot] = place;
    if (put == kWalk) return Moved::Walk;
    if (put == kInOrOut) return Moved::InOrOutOfView;
    if (!inPlace || !slot || put == SceneDrawList::kUnseen || put == SceneDrawList::kHidden)
      return Moved::Written;
    return write(put, *slot) ? Moved::Written : Moved::Walk;
  };
  const auto putItem = [&](std::uint32_t put, const auto& slot) {
    if (put >= out.items.size()) return false;
    if (out.itemRevisions[put] != slot.revision) {
      out.items[put] = *slot.item;
      out.itemRevisions[put] = slot.revision;
      changed = true;
    }
    return true;
  };
  switch (kind) {
    case Kind::Mesh:
      return outcome(MovedPlace(meshWalk_, seen.meshAt, order, camera, box,
                                [&](MeshSlot& slot) { Refresh(slot); }),
                     putItem);
    case Kind::Sprite:
      return outcome(MovedPlace(spriteWalk_, seen.spriteAt, order, camera, box,
                                [&](SpriteSlot& slot) {
                                  Refresh(slot, StateOf(slot.component->sprite.get()));
                                }),
                     putItem);
    case Kind::Label:
      return outcome(MovedPlace(labelWalk_, seen.labelAt, order, camera, box,
                                [&](LabelSlot& slot) { Refresh(slot); }),
                     [&](std::uint32_t at, const LabelSlot& slot) {
                       if (at >= out.textCount) return false;
                       changed = PutText(out, at, *slot.item) || changed;
                       return true;
                     });
    case Kind::Burst:
      return Moved::Written;  // its particles are written every frame it plays
  }
  return Moved::Walk;
}

}  // namespace gp

namespace gp {

void SceneCollector::NoteStructure(const Component* toggled) {
  ++structure_;
  structureLog_.Note(structure_, toggled);
}

std::size_t SceneCollector::SizeOf(const Component& component, Kind kind) {
  switch (kind) {
    case Kind::Mesh:
      return ComponentCast<SkinnedMeshRenderer>(const_cast<Component&>(component))
                 ? sizeof(SkinnedMeshRenderer)
                 : sizeof(MeshRenderer);
    case Kind::Sprite:
      return sizeof(SpriteRenderer);
    case Kind::Label:
      return sizeof(TextLabel);
    case Kind::Burst:
      return sizeof(ParticleBurst);
  }
  return 0;
}

const Component* SceneCollector::ComponentAt(const void* at) {
  if (byAddressStale_) {
    byAddress_.clear();
    for (const auto& [component, joined] : joined_) {
      if (removed_.count(component) != 0) continue;
      byAddress_.push_back({component, SizeOf(*component, joined.first)});
    }
    std::sort(byAddress_.begin(), byAddress_.end(), [](const Placed& a, const Placed& b) {
      return std::less<const Component*>()(a.component, b.component);
    });
    byAddressStale_ = false;
    addedInPlace_ = 0;
  }
  const auto after = std::upper_bound(byAddress_.begin(), byAddress_.end(), at,
                                      [](const void* a, const Placed& placed) {
                                        return std::less<const void*>()(a, placed.component);
                                      });
  if (after == byAddress_.begin()) return nullptr;
  const Placed& placed = *(after - 1);
  return Within(at, placed.component, placed.size) ? placed.component : nullptr;
}

bool SceneCollector::InTouchedOwnMaterial(const void* at) const {
  for (const Component* component : touched_) {
    const auto* renderer = ComponentCast<Renderer>(const_cast<Component&>(*component));
    if (!renderer) continue;
    const std::shared_ptr<Material>& material = renderer->sharedMaterial.value();
    // Held by this renderer alone, the material is drawn by no one else.
    if (material && material.use_count() == 1 && Within(at, material.get(), sizeof(Material)))
      return true;
  }
  return false;
}

bool SceneCollector::TakeChanges(const SceneDrawList::Seen& seen) {
  touched_.clear();
  toggled_.clear();
  written_.clear();
  unresolved_.clear();
  left_.clear();
  if (!structureLog_.Since(seen.structure, structure_, toggled_)) return false;
  if (!engine_->StateChangesSince(seen.state, written_)) return false;
  // Components that left the scene since (whatever joined at their addresses after).
  for (auto it = departed_.rbegin(); it != departed_.rend() && it->structure > seen.structure; ++it)
    left_.push_back(*it);
  const auto departed = [this](const void* at) {
    return std::any_of(left_.begin(), left_.end(),
                       [at](const Departed& d) { return d.component == at; });
  };
  const auto touch = [this, &departed](const Component* component) {
    const auto joined = joined_.find(component);
    if (joined == joined_.end()) return departed(component);
    if (removed_.count(component) != 0) return false;
    // A burst draws nothing but its particles, written afresh every frame it plays.
    if (joined->second.first == Kind::Burst) return true;
    touched_.push_back(component);
    return true;
  };
  for (const void* toggled : toggled_) {
    if (!touch(static_cast<const Component*>(toggled))) return false;
  }
  for (const void* at : written_) {
    const Component* component = ComponentAt(at);
    if (!component) {
      unresolved_.push_back(at);
    } else if (!touch(component)) {
      return false;
    }
  }
  for (const void* at : unresolved_) {
    if (!InTouchedOwnMaterial(at)) return false;
  }
  return true;
}

namespace {

// A touched component's slot brought up to date and marked for the list written again
// from the slots: seen (placed again there) or not.
template <class Walk, class RefreshFn>
void TouchSlot(Walk& walk, std::vector<std::uint32_t>& at, std::uint64_t order,
               const Camera& camera, RefreshFn&& refresh) {
  const std::size_t index = walk.IndexOf(order);
  if (index == Walk::npos) return;  // not walked
  auto& slot = walk.AsWalked()[index];
  if (!slot.component || !SeenBy(*slot.component, camera)) {
    at[index] = SceneDrawList::kUnseen;
    return;
  }
  refresh(slot);
  at[index] = kRecheck;
}

// The slot of a component that left the scene (if the walk still has it) seen no more.
template <class Walk>
void LeftSlot(Walk& walk, std::vector<std::uint32_t>& at, std::uint64_t order) {
  const std::size_t index = walk.IndexOf(order);
  if (index != Walk::npos && index < at.size()) at[index] = SceneDrawList::kUnseen;
}

}  // namespace

bool SceneCollector::ApplyChanges(const Camera& camera, SceneDrawList& out) {
  SceneDrawList::Seen& seen = out.seen;
  for (Transform* transform : moved_) {
    for (const auto& component : transform->gameObject().Components()) {
      const auto joined = joined_.find(component.get());
      if (joined == joined_.end()) continue;
      if (joined->second.first == Kind::Burst) continue;  // its particles are written anew
      touched_.push_back(component.get());
    }
  }
  std::sort(touched_.begin(), touched_.end(), std::less<const Component*>());
  touched_.erase(std::unique(touched_.begin(), touched_.end()), touched_.end());
  if (seen.meshGeneration != meshWalk_.Generation() ||
      seen.spriteGeneration != spriteWalk_.Generation() ||
      seen.labelGeneration != labelWalk_.Generation() ||
      seen.meshAt.size() > meshWalk_.AsWalked().size() ||
      seen.spriteAt.size() > spriteWalk_.AsWalked().size() ||
      seen.labelAt.size() > labelWalk_.AsWalked().size())
    return false;
  meshWalk_.SlotsKeeping(seen.meshAt);
  spriteWalk_.SlotsKeeping(seen.spriteAt);
  labelWalk_.SlotsKeeping(seen.labelAt);
  seen.meshGeneration = meshWalk_.Generation();
  seen.spriteGeneration = spriteWalk_.Generation();
  seen.labelGeneration = labelWalk_.Generation();
  // The slots of components that left are seen no more.
  for (const Departed& left : left_) {
    switch (left.kind) {
      case Kind::Mesh:
        LeftSlot(meshWalk_, seen.meshAt, left.order);
        break;
      case Kind::Sprite:
        LeftSlot(spriteWalk_, seen.spriteAt, left.order);
        break;
      case Kind::Label:
        LeftSlot(labelWalk_, seen.labelAt, left.order);
        break;
      case Kind::Burst:
        break;
    }
  }
  for (const Component* component : touched_) {
    ++looked_;
    const auto [kind, order] = joined_.at(component);
    switch (kind) {
      case Kind::Mesh:
        TouchSlot(meshWalk_, seen.meshAt, order, camera, [&](MeshSlot& slot) { Refresh(slot); });
        break;
      case Kind::Sprite:
        TouchSlot(spriteWalk_, seen.spriteAt, order, camera,
                  [&](SpriteSlot& slot) { Refresh(slot, StateOf(slot.component->sprite.get())); });
        break;
      case Kind::Label:
        TouchSlot(labelWalk_, seen.labelAt, order, camera, [&](LabelSlot& slot) { Refresh(slot); });
        break;
      case Kind::Burst:
        return false;
    }
  }
  return true;
}

}  // namespace gp
