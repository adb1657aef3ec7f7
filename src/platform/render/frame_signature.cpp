/*
 * Tells whether a new frame would repeat the one kept. KeepOverlays copies the overlay lists and
 * stamps each item's mesh with its current id and version; SameOverlays later checks new lists
 * against those copies and stamps. SameScene compares the rest by value, taking a camera's draw
 * list as unchanged when its revision and counts match.
 */
#include "platform/render/frame_signature.h"

#include <algorithm>
#include <unordered_set>

namespace gp {
namespace {

bool SameGeometry(const Mesh& a, const Mesh& b) {
  return a.Indices() == b.Indices() && a.Positions() == b.Positions() && a.Uvs() == b.Uvs() &&
         a.Normals() == b.Normals();
}

bool SameMesh(const Mesh* kept, const KeptOverlay::Stamp& stamp, const Mesh* now) {
  // Two items without a mesh match; one with and one without do not.
  if (!kept || !now) return kept == now;
  // Reads the stamp, not the kept mesh: a mesh the list does not hold may be gone by now, so its
  // pointer must not be followed before `held` is checked below.
  if (stamp.id == now->Id() && stamp.version == now->Version()) return true;
  // Another mesh, or this one changed: the kept one tells only while it is as it was drawn.
  return stamp.held && kept->Id() == stamp.id && kept->Version() == stamp.version &&
         SameGeometry(*kept, *now);
}

bool SameItem(const DrawItem& a, const KeptOverlay::Stamp& stamp, const DrawItem& b) {
  return a.model == b.model && a.tint == b.tint && a.texture == b.texture &&
         a.shading == b.shading && a.transparent == b.transparent && a.sortOrder == b.sortOrder &&
         SameMesh(a.mesh, stamp, b.mesh);
}

bool SameText(const TextItem& a, const TextItem& b) {
  return a.text == b.text && a.model == b.model && a.size == b.size && a.color == b.color &&
         a.align == b.align;
}

bool SameList(const KeptOverlay& kept, const OverlayDrawList& now) {
  const OverlayDrawList& list = kept.list;
  // Equal item counts are settled first, so the loop can use one index for both lists and for the
  // stamps, which KeepOverlays sizes to the items.
  if (!(list.view == now.view) || list.items.size() != now.items.size() ||
      !std::ranges::equal(list.texts, now.texts, SameText))
    return false;
  for (std::size_t i = 0; i < now.items.size(); ++i) {
    if (!SameItem(list.items[i], kept.stamps[i], now.items[i])) return false;
  }
  return true;
}

bool SameCamera(const FrameSignature::CameraEntry& a, const FrameSignature::CameraEntry& b) {
  return a.camera == b.camera && a.view == b.view && a.revision == b.revision &&
         a.items == b.items && a.texts == b.texts;
}

}  // namespace

void KeepOverlays(const std::vector<OverlayDrawList>& lists, std::vector<KeptOverlay>& out) {
  out.resize(lists.size());
  std::unordered_set<const Mesh*> held;
  for (std::size_t l = 0; l < lists.size(); ++l) {
    KeptOverlay& kept = out[l];
    kept.list = lists[l];
    // Holding is decided per list: a mesh owned by another list's frameMeshes does not count here.
    held.clear();
    for (const auto& mesh : kept.list.frameMeshes)
      held.insert(mesh.get());
    kept.stamps.resize(kept.list.items.size());
    for (std::size_t i = 0; i < kept.list.items.size(); ++i) {
      const Mesh* mesh = kept.list.items[i].mesh;
      // The id and version are copied out now, because the mesh may be rewritten or destroyed
      // while the kept list still points at it.
      kept.stamps[i] = mesh ? KeptOverlay::Stamp{mesh->Id(), mesh->Version(), held.contains(mesh)}
                            : KeptOverlay::Stamp{};
    }
  }
}

bool SameOverlays(const std::vector<KeptOverlay>& kept, const std::vector<OverlayDrawList>& lists) {
  return std::ranges::equal(kept, lists, SameList);
}

bool operator==(const CameraView& a, const CameraView& b) {
  return a.view == b.view && a.projection == b.projection && a.clearColor == b.clearColor &&
         a.clear == b.clear && a.clearDepth == b.clearDepth;
}

bool FrameSignature::SameScene(const FrameSignature& other) const {
  // Cameras are compared in order, so the same cameras listed differently make another scene.
  return width == other.width && height == other.height && lightDirection == other.lightDirection &&
         lightColor == other.lightColor && ambient == other.ambient &&
         std::ranges::equal(cameras, other.cameras, SameCamera);
}

}  // namespace gp
