#pragma once
// What a frame of the renderer service is drawn from, kept beside the frame drawn last so
// that a frame that would draw the same pixels is not drawn again: the screen's size, the
// light, each camera's view and the revision of its draw list (the same revision is the
// same content, see SceneDrawList), and the overlay lists whole.
//
// Overlay meshes are compared by id and version as drawn, and a mesh made afresh (a
// partly filled or clipped image gets one every frame) by its geometry against the one
// the kept list holds, so long as that one has not changed since. An image's mesh
// rewritten in place has a new version: it counts as changed.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/draw_list.h"
#include "platform/render/overlay.h"

namespace gp {

class Camera;

// An overlay list as it was drawn.
struct KeptOverlay {
  // A copy of the list: its frame meshes stay alive with it.
  OverlayDrawList list;
  // Per item: its mesh's id and version then, and whether the list holds the mesh.
  struct Stamp {
    std::uint64_t id = 0;
    std::uint64_t version = 0;
    bool held = false;
  };
  std::vector<Stamp> stamps;
};

void KeepOverlays(const std::vector<OverlayDrawList>& lists, std::vector<KeptOverlay>& out);
// The lists draw the same pixels as the kept ones: the same views, items and texts in the
// same order.
bool SameOverlays(const std::vector<KeptOverlay>& kept, const std::vector<OverlayDrawList>& lists);

bool operator==(const CameraView& a, const CameraView& b);

struct FrameSignature {
  struct CameraEntry {
    const Camera* camera = nullptr;
    CameraView view;
    std::uint64_t revision = 0;
    std::size_t items = 0;
    std::size_t texts = 0;
  };

  int width = 0;
  int height = 0;
  Vec3 lightDirection{0};
  Color lightColor;
  float ambient = 0;
  std::vector<CameraEntry> cameras;
  std::vector<KeptOverlay> overlays;

  // Everything but the overlays, which are compared with SameOverlays.
  bool SameScene(const FrameSignature& other) const;
};

}  // namespace gp
