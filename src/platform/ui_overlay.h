#pragma once
// Turns the laid-out canvases into screen-space draw lists: a pixel camera (origin
// at the bottom-left corner, one unit per pixel) and, in hierarchy order, every
// image as a blended mesh and every text as text items.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/overlay.h"
#include "platform/ui_graphics.h"

namespace gp {

class UiService;

// Draw-list views of the interface's textures. Their ids come from a range of their
// own (from 2^62 up), unique for the life of the process, so they never meet the ids
// the world's renderer components hand the same GPU texture cache.
class InterfaceTextures {
 public:
  TextureRef View(const std::shared_ptr<Texture>& texture);
  // Forgets the textures that have died (call once per frame).
  void Prune();

 private:
  struct Entry {
    std::weak_ptr<Texture> texture;
    std::uint64_t id = 0;
  };
  std::map<const Texture*, Entry> ids_;
};

class UiOverlay final : public OverlayDrawer {
 public:
  explicit UiOverlay(UiService& service) : service_(service) {}
  void BuildOverlays(int width, int height, std::vector<OverlayDrawList>& out) override;

  // The view every list of this overlay uses on a screen of this size.
  static CameraView PixelView(int width, int height);

 private:
  UiService& service_;
  InterfaceTextures textures_;
  std::vector<UiElement> elements_;
};

}  // namespace gp
