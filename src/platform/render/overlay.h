#pragma once
// Drawing over the world cameras in screen space: interface canvases hand the renderer
// their draw lists through this seam.
#include <memory>
#include <vector>

#include "platform/render/draw_list.h"

namespace gp {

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
