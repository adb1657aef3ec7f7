#pragma once
// Turns the laid-out canvases of one overlay layer into screen-space draw lists: a
// pixel camera (origin at the bottom-left corner, one unit per pixel) and, in hierarchy
// order, every image as a blended mesh and every text as text items.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/render/overlay.h"
#include "platform/ui/ui_graphics.h"

namespace gp {

class UiService;

class UiOverlay final : public OverlayDrawer {
 public:
  UiOverlay(UiService& service, OverlayLayer layer) : service_(service), layer_(layer) {}
  void BuildOverlays(int width, int height, std::vector<OverlayDrawList>& out) override;

  // The view every list of this overlay uses on a screen of this size.
  static CameraView PixelView(int width, int height);

 private:
  UiService& service_;
  OverlayLayer layer_;
  std::vector<UiElement> elements_;
};

}  // namespace gp
