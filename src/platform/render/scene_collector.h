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
//
// Only components the engine has announced as active and enabled are walked (hidden
// objects cost nothing per frame), in the order they joined the scene. Each keeps the
// item it was last drawn as: it is made again only when the object's transform
// stamp or one of the values it is drawn from (mesh, sprite, material, colour, text,
// ...) differs from what it was made with. Every item made gets a new revision, so
// later stages can tell a steady item from a changed one without looking inside. A slot
// keeps only what it compares them with (the item it made is kept aside), and the walk
// reads its components a few slots ahead, since it mostly waits for their memory.
//
// Given the engine (Watch), a camera's list is mostly brought up to date without the
// walk: while the engine's state counter (watched values, layers) and the collector's
// own joins, leaves and enablings stay, only the transforms in the engine's move journal
// can have changed what a component is drawn as; their slots are looked at and their
// items written in place, or, when one comes into or goes out of view or the camera's
// view moved, the list is written again from the slots alone. Components enabled or
// disabled, and watched values written in the components the collector draws (or in a
// material only one of them holds), are brought up to date the same way: only those
// components are looked at, and the list is written again from the slots. Particles of
// playing bursts, which come after every other item, are written afresh at the list's
// end each frame they play. Anything else (a lost journal, a change with no known place,
// a burst enabled or written, components added or removed, another culling mask) walks
// as before.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/move_journal.h"
#include "platform/core/state_journal.h"
#include "platform/render.h"
#include "platform/render/camera.h"
#include "platform/render/draw_list.h"
#include "platform/render/list_pieces.h"
#include "platform/render/particle_burst.h"
#include "platform/render/texture_views.h"

namespace gp {

// One camera's share of a frame. The collector keeps it from call to call and writes
// only the items and texts that differ from what it holds (by revision), so a steady
// scene writes nothing; `revision` changes whenever anything in it does, and the same
// revision means the same content. A list changed by anyone else must be Clear()ed
// before it is collected into again.
struct SceneDrawList {
  std::vector<DrawItem> items;
  std::vector<TextItem> texts;
  std::size_t textCount = 0;  // texts[0 .. textCount) are this frame's
  // The revision of each item and text as written (0: not known, written every time).
  std::vector<std::uint64_t> itemRevisions, textRevisions;
  std::uint64_t revision = 0;

  // What the collector saw when it last walked for this list (its own bookkeeping).
  struct Seen {
    bool valid = false;
    const void* collector = nullptr;
    const Camera* camera = nullptr;
    Mat4 view{1.0f};
    Vec4 box{0};  // half width, half height, near, far (culling views)
    bool culls = false;
    std::uint32_t cullingMask = 0;
    std::uint64_t state = 0;      // the engine's state counter
    std::uint64_t structure = 0;  // the collector's joins and leaves
    std::uint64_t meshGeneration = 0, spriteGeneration = 0, labelGeneration = 0;
    std::size_t particles = 0;  // particle items written
    MoveJournal::Reader moves;
    // Per slot of each walk: where its item went in the list, or kHidden / kUnseen.
    std::vector<std::uint32_t> meshAt, spriteAt, labelAt;
  };
  static constexpr std::uint32_t kHidden = 0xFFFFFFFEu;  // seen, but nothing in view
  static constexpr std::uint32_t kUnseen = 0xFFFFFFFFu;  // not active or not in the mask
  Seen seen;

  void Clear() {
    items.clear();
    textCount = 0;
    itemRevisions.clear();
    textRevisions.clear();
    revision = 0;
    seen.valid = false;
  }
  std::span<const TextItem> Texts() const { return {texts.data(), textCount}; }
};

// Components in the order they joined the scene, cheap to join and leave in any
// number: leaving marks a slot empty, joining out of order waits aside, and both are
// tidied away before the next walk.
template <class SlotT>
class JoinOrderWalk {
 public:
  using Component = std::remove_pointer_t<decltype(SlotT::component)>;
  void Join(std::uint64_t order, Component* component);
  void Leave(std::uint64_t order);
  // The slots to walk, in join order; skip the empty ones (component == nullptr).
  std::vector<SlotT>& Slots();
  std::size_t size() const { return slots_.size() - empty_ + aside_.size(); }
  // The slots as the last Slots() left them (nothing tidied), and the index there of the
  // slot joined at `order`, or npos (also while joins wait aside).
  std::vector<SlotT>& AsWalked() { return slots_; }
  static constexpr std::size_t npos = ~std::size_t{0};
  std::size_t IndexOf(std::uint64_t order) const;
  // Slots() for a caller that kept `at` (one entry per slot as last walked; slots joined
  // at the end since have none yet): `at` follows the slots as they are tidied, kUnseen
  // for those that joined since.
  std::vector<SlotT>& SlotsKeeping(std::vector<std::uint32_t>& at);
  // Changes whenever the slots are tidied (their indices change).
  std::uint64_t Generation() const { return generation_; }

 private:
  std::vector<SlotT> slots_;  // rising order
  std::vector<SlotT> aside_;  // joined out of order since the last walk
  std::size_t empty_ = 0;
  std::uint64_t generation_ = 1;
};

class SceneCollector {
 public:
  // Lets Collect bring lists up to date from the engine's move journal (see above).
  void Watch(Engine& engine) { engine_ = &engine; }

  // Keeps the component if it is one the renderer draws with (or a camera). One that
  // is active and enabled already joins the walk at once.
  void Add(Component& component);
  void Remove(Component& component);
  // The engine's announcements: the component joins or leaves the per-frame walk.
  void Enabled(Component& component);
  void Disabled(Component& component);

  // The active, enabled cameras in rising depth order (equal depths: the order they
  // joined the scene).
  void ActiveCameras(std::vector<const Camera*>& out);
  // The first active and enabled light, or nullptr.
  const Light* ActiveLight();
  // Makes `out` hold what the camera sees this frame (see SceneDrawList).
  void Collect(const Camera& camera, SceneDrawList& out);

  std::size_t CameraCount() const { return cameras_.size(); }
  std::size_t DrawableCount() const {
    return meshes_.size() + sprites_.size() + labels_.size() + bursts_.size();
  }
  // Components in the per-frame walk (active and enabled renderers, labels, bursts).
  std::size_t WalkedCount() const {
    return meshWalk_.size() + spriteWalk_.size() + labelWalk_.size() + burstWalk_.size();
  }
  // How many kept items were made again by the last Collect.
  std::size_t RemadeItems() const { return remade_; }
  // How many components the last Collect looked at.
  std::size_t LookedAt() const { return looked_; }
  // Drops the components removed since the last call (done before any pass).
  void Compact();
  // Forgets every kept item: the next Collect makes each one afresh.
  void ClearCaches();

 private:
  enum class Kind : std::uint8_t { Mesh, Sprite, Label, Burst };
  struct ViewBox;

  // What a mesh item was made from, compared whole to see whether it holds.
  struct MaterialInputs {
    const Material* material = nullptr;
    Color color;
    TextureRef texture;
    ShadingModel shading = ShadingModel::Lit;
    bool operator==(const MaterialInputs&) const = default;
  };
  struct MeshInputs {
    const Mesh* mesh = nullptr;
    std::uint64_t meshId = 0;  // a new mesh where an old one lived is another mesh
    std::uint64_t meshVersion = 0;
    MaterialInputs material;
    int sortingOrder = 0;
    bool operator==(const MeshInputs&) const = default;
  };
  // The values of a sprite asset an item is made from. Many renderers share a sprite:
  // its values are read once per run of them and named by a serial, which is all a
  // renderer's slot keeps.
  struct SpriteValues {
    TextureRef texture;
    Vec4 rect{0};
    Vec2 pivot{0};
    float pixelsPerUnit = 0;
    bool operator==(const SpriteValues&) const = default;
  };
  struct SpriteState {
    SpriteValues values;
    std::uint64_t serial = 0;
    std::uint64_t seen = 0;  // the last Collect that met it
  };
  // The slots walked each frame hold only what is compared (kept together, so the walk
  // reads little memory besides the components themselves); the item made is kept
  // aside and read only when it is written out.
  struct SlotBase {
    std::uint64_t order = 0;             // when the component joined the scene
    const GameObject* object = nullptr;  // the component's, for reading ahead
    bool made = false;
    bool drawable = false;  // false: nothing to draw (no mesh, empty text, ...)
    std::uint64_t stamp = 0;
    std::uint64_t revision = 0;  // of the item made
    Vec3 centre{0};
    float radius = 0;
  };
  struct MeshSlot : SlotBase {
    MeshRenderer* component = nullptr;
    MeshInputs inputs;
    std::unique_ptr<DrawItem> item;
  };
  struct SpriteSlot : SlotBase {
    SpriteRenderer* component = nullptr;
    const Sprite* sprite = nullptr;
    std::uint64_t spriteSerial = 0;
    Color color;
    const Material* material = nullptr;
    Color materialColor;
    int sortingOrder = 0;
    std::unique_ptr<DrawItem> item;
  };
  struct LabelSlot : SlotBase {
    TextLabel* component = nullptr;
    std::string text;
    float fontSize = 0;
    Color color;
    Align alignment = Align::Center;
    std::unique_ptr<TextItem> item;
  };
  struct Burst {
    std::uint64_t order = 0;
    ParticleBurst* component = nullptr;
    bool made = false;
  };
  // Writes the visible items in order into a kept list, only where they differ.
  class Writer;

  void CollectMeshes(const Camera& camera, const ViewBox& box, Writer& out,
                     std::vector<std::uint32_t>& at);
  void CollectSprites(const Camera& camera, const ViewBox& box, Writer& out,
                      std::vector<std::uint32_t>& at);
  // True when a text changed.
  bool CollectLabels(const Camera& camera, const ViewBox& box, SceneDrawList& out,
                     std::vector<std::uint32_t>& at);
  // Returns how many particles it wrote.
  std::size_t CollectBursts(const Camera& camera, const ViewBox& box, Writer& out);
  bool AnyBurstPlaying();
  // Brings a walked slot's kept item up to date with its component.
  void Refresh(MeshSlot& slot);
  void Refresh(SpriteSlot& slot, const SpriteState& state);
  void Refresh(LabelSlot& slot);
  // The moved-transforms path; false when the list must be walked instead. Playing
  // bursts' particles are written again after the kept items.
  bool CollectMoved(const Camera& camera, const ViewBox& box, SceneDrawList& out);
  // The same for a list without particles.
  bool CollectKept(const Camera& camera, const ViewBox& box, SceneDrawList& out);
  // Gathers the components enabled, disabled or written to since the list was seen into
  // touched_; false when a change could be anywhere.
  bool TakeChanges(const SceneDrawList::Seen& seen);
  // Tidies the walks keeping the list's places and brings the touched slots up to date;
  // false when the places are not those of the last walk.
  bool ApplyChanges(const Camera& camera, SceneDrawList& out);
  // The drawable component holding address `at`, or nullptr.
  const Component* ComponentAt(const void* at);
  // Whether `at` lies in a material that only one touched renderer holds.
  bool InTouchedOwnMaterial(const void* at) const;
  // Notes a change of the walks (`toggled`: the component enabled or disabled, nullptr:
  // anything else).
  void NoteStructure(const Component* toggled);
  bool SameScene(const Camera& camera, const ViewBox& box, const SceneDrawList& out) const;
  void RememberWalk(const Camera& camera, const ViewBox& box, SceneDrawList& out);
  void RememberView(const ViewBox& box, SceneDrawList::Seen& seen);
  enum class Moved : std::uint8_t { Written, InOrOutOfView, Walk };
  // Brings a moved component's kept item up to date and, with `inPlace`, writes it where
  // the last walk put it.
  Moved PutMoved(const Component& component, const Camera& camera, const ViewBox& box,
                 SceneDrawList& out, bool inPlace, bool& changed);
  // Writes the list again from the slots alone (every kept item is up to date; what the
  // camera sees of them may not be, unless `sameView` and the slot is not marked to be
  // looked at again); false when the slots are not those of the last walk.
  bool RewriteFromSlots(const ViewBox& box, SceneDrawList& out, bool sameView);
  // The same, seen through the view of the last walk, after ApplyChanges: the items of
  // slots not marked to be looked at again are taken from where they are in the list,
  // which is written in place (only what lies between the changes moves); false when
  // the list is not as the collector left it.
  bool WriteAgainKeeping(const ViewBox& box, SceneDrawList& out);
  // Writes text `at` of the list; true when it differed.
  static bool PutText(SceneDrawList& out, std::size_t at, const TextItem& kept);
  void Make(MeshSlot& slot, MeshInputs inputs);
  void Make(SpriteSlot& slot, const SpriteValues& values);
  void Make(LabelSlot& slot);
  const SpriteState& StateOf(const Sprite* sprite);
  const Mesh* SpriteQuad(const Sprite& sprite);
  static MaterialInputs InputsOf(const Material* material);

  std::vector<Camera*> cameras_;
  std::vector<Light*> lights_;
  std::vector<MeshRenderer*> meshes_;
  std::vector<SpriteRenderer*> sprites_;
  std::vector<TextLabel*> labels_;
  std::vector<ParticleBurst*> bursts_;
  std::unordered_set<const Component*> removed_;
  // Every drawable component that joined: its kind and its place in the join order.
  std::unordered_map<const Component*, std::pair<Kind, std::uint64_t>> joined_;
  std::uint64_t nextOrder_ = 1;
  // The walks, each in join order.
  JoinOrderWalk<MeshSlot> meshWalk_;
  JoinOrderWalk<SpriteSlot> spriteWalk_;
  JoinOrderWalk<LabelSlot> labelWalk_;
  JoinOrderWalk<Burst> burstWalk_;
  std::uint64_t nextRevision_ = 1;
  std::size_t remade_ = 0;
  std::size_t looked_ = 0;
  Engine* engine_ = nullptr;
  std::uint64_t structure_ = 1;  // bumped by every join, leave and removal
  StateJournal structureLog_;    // what each bump of structure_ was
  // The drawable components that joined, by address (with their sizes), made again when
  // stale.
  struct Placed {
    const Component* component = nullptr;
    std::size_t size = 0;
  };
  std::vector<Placed> byAddress_;
  bool byAddressStale_ = true;
  std::size_t addedInPlace_ = 0;  // into byAddress_ since it was sorted
  // Components that left the scene, with the structure counter that noted it and their
  // places in the walks (the newest kMostDeparted or fewer).
  struct Departed {
    std::uint64_t structure = 0;
    const Component* component = nullptr;
    Kind kind = Kind::Mesh;
    std::uint64_t order = 0;
  };
  std::vector<Departed> departed_, left_;
  static constexpr std::size_t kMostDeparted = 4096;
  static constexpr std::size_t kMostAddedInPlace = 64;
  static std::size_t SizeOf(const Component& component, Kind kind);
  std::vector<const void*> written_, toggled_, unresolved_;
  std::vector<const Component*> touched_;
  // The pieces WriteAgainKeeping writes the lists again from (their buffers kept).
  std::vector<ListPiece<DrawItem>> itemPieces_;
  std::vector<ListPiece<TextItem>> textPieces_;
  std::vector<Transform*> moved_;
  // The sprites met, with their values as last seen.
  std::unordered_map<const Sprite*, SpriteState> spriteStates_;
  std::uint64_t nextSpriteSerial_ = 1;
  std::uint64_t collects_ = 0;

  Mesh quad_ = Mesh::Quad();
  // Quads whose texture coordinates show part of a texture, by the part's pixel
  // rectangle and the texture's size.
  std::map<std::tuple<float, float, float, float, int, int>, std::unique_ptr<Mesh>> partQuads_;
};

template <class SlotT>
void JoinOrderWalk<SlotT>::Join(std::uint64_t order, Component* component) {
  auto it = std::lower_bound(slots_.begin(), slots_.end(), order,
                             [](const SlotT& slot, std::uint64_t o) { return slot.order < o; });
  if (it != slots_.end() && it->order == order) {
    if (!it->component) {  // back in the slot it left
      it->component = component;
      if constexpr (requires { it->object; }) it->object = component->gameObject_ptr();
      it->made = false;
      --empty_;
    }
    return;
  }
  SlotT slot;
  slot.order = order;
  slot.component = component;
  if constexpr (requires { slot.object; }) slot.object = component->gameObject_ptr();
  if (it == slots_.end()) {
    slots_.push_back(std::move(slot));
    return;
  }
  for (const SlotT& waiting : aside_) {
    if (waiting.order == order) return;  // announced twice
  }
  aside_.push_back(std::move(slot));
}

template <class SlotT>
void JoinOrderWalk<SlotT>::Leave(std::uint64_t order) {
  auto it = std::lower_bound(slots_.begin(), slots_.end(), order,
                             [](const SlotT& slot, std::uint64_t o) { return slot.order < o; });
  if (it != slots_.end() && it->order == order) {
    if (it->component) {
      it->component = nullptr;
      ++empty_;
    }
    return;
  }
  for (auto waiting = aside_.begin(); waiting != aside_.end(); ++waiting) {
    if (waiting->order == order) {
      aside_.erase(waiting);
      return;
    }
  }
}

template <class SlotT>
std::size_t JoinOrderWalk<SlotT>::IndexOf(std::uint64_t order) const {
  if (!aside_.empty()) return npos;
  auto it = std::lower_bound(slots_.begin(), slots_.end(), order,
                             [](const SlotT& slot, std::uint64_t o) { return slot.order < o; });
  if (it == slots_.end() || it->order != order) return npos;
  return static_cast<std::size_t>(it - slots_.begin());
}

template <class SlotT>
std::vector<SlotT>& JoinOrderWalk<SlotT>::Slots() {
  // Empty slots are walked past until they are an eighth of the walk.
  if (empty_ * 8 > slots_.size() || (!aside_.empty() && empty_ > 0)) {
    std::erase_if(slots_, [](const SlotT& slot) { return slot.component == nullptr; });
    empty_ = 0;
    ++generation_;
  }
  if (!aside_.empty()) {
    ++generation_;
    const auto byOrder = [](const SlotT& a, const SlotT& b) { return a.order < b.order; };
    std::sort(aside_.begin(), aside_.end(), byOrder);
    const auto middle = static_cast<std::ptrdiff_t>(slots_.size());
    std::move(aside_.begin(), aside_.end(), std::back_inserter(slots_));
    aside_.clear();
    std::inplace_merge(slots_.begin(), slots_.begin() + middle, slots_.end(), byOrder);
  }
  return slots_;
}

template <class SlotT>
std::vector<SlotT>& JoinOrderWalk<SlotT>::SlotsKeeping(std::vector<std::uint32_t>& at) {
  at.resize(slots_.size(), SceneDrawList::kUnseen);  // joined at the end since
  const bool erase = empty_ * 8 > slots_.size() || (!aside_.empty() && empty_ > 0);
  if (!erase && aside_.empty()) return slots_;
  ++generation_;
  if (erase) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < slots_.size(); ++i) {
      if (!slots_[i].component) continue;
      if (kept != i) {
        slots_[kept] = std::move(slots_[i]);
        at[kept] = at[i];
      }
      ++kept;
    }
    slots_.resize(kept);
    at.resize(kept);
    empty_ = 0;
  }
  if (aside_.empty()) return slots_;
  // Merged from the back: the kept slots move up to make room for those joined.
  std::sort(aside_.begin(), aside_.end(),
            [](const SlotT& a, const SlotT& b) { return a.order < b.order; });
  std::size_t from = slots_.size();
  std::size_t joining = aside_.size();
  std::size_t to = from + joining;
  slots_.resize(to);
  at.resize(to);
  while (joining > 0) {
    --to;
    if (from > 0 && slots_[from - 1].order > aside_[joining - 1].order) {
      --from;
      slots_[to] = std::move(slots_[from]);
      at[to] = at[from];
    } else {
      --joining;
      slots_[to] = std::move(aside_[joining]);
      at[to] = SceneDrawList::kUnseen;
    }
  }
  aside_.clear();
  return slots_;
}

}  // namespace gp
