#pragma once
// Drawing over the world cameras in screen space: interface canvases hand the renderer
// their draw lists through this seam, each drawer in one of two layers. The game's layer
// is part of the game's frame; the native layer lies above it as a phone's native views
// lie above the game's surface: it is shown, and it is in a whole-screen read, but never
// in the game's own read-back of its frame.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/draw_list.h"

namespace gp {

enum class OverlayLayer : std::int32_t {
  Game = 0,    // the game's interface, drawn into the game's frame
  Native = 1,  // views above the game's frame (the ad network's), composited on top
};

struct OverlayDrawList {
  CameraView view;  // usually a pixel-space orthographic view, clear = false
  std::vector<DrawItem> items;
  std::vector<TextItem> texts;
  // Meshes made for this frame only (e.g. a partly filled image); kept alive until drawn.
  std::vector<std::shared_ptr<Mesh>> frameMeshes;
};

class OverlayDrawer {
 public:
  virtual ~OverlayDrawer() = default;
  // Adds this frame's lists for a screen of width x height pixels, in drawing order.
  virtual void BuildOverlays(int width, int height, std::vector<OverlayDrawList>& out) = 0;
};

}  // namespace gp
