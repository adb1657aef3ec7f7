#pragma once
// The engine service behind the interface: it knows the scene's canvases, answers
// the event system's question "which element is under this point", and hands the
// renderer one screen-space draw list per run of the canvases' images and texts, the
// game canvases' in the game's overlay layer and the native ones' in the native layer.
// It comes into being when the first canvas, graphic or control joins the scene.
#include <memory>
#include <string_view>
#include <vector>

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/render/overlay.h"
#include "platform/ui/text_layout.h"
#include "platform/ui/ui_layout.h"

namespace gp {

class FontMetrics;
class UiOverlay;

class UiService final : public EngineService {
 public:
  explicit UiService(Engine& engine);
  ~UiService() override;
  void OnComponentAdded(Component& component) override;
  void OnComponentRemoved(Component& component) override;
  // While the scene has layout drivers (grids, scroll views, sliders), the canvases are
  // laid out once a frame after the late updates, drawn or not, so that the rectangles
  // they drive are in place for the next frame's code.
  void OnPhase(FramePhase phase) override;

  // The outermost active canvases in drawing order: the game's, then the native ones,
  // each in rising sortingOrder, then hierarchy order.
  std::vector<Canvas*> Canvases();
  // The element drawn last (on top) under a screen point among the graphics that take
  // pointer hits, on the engine's screen; nullptr over empty screen.
  GameObject* Raycast(Vec2 screenPoint);
  // The canvases of a layer drawn for a screen of this size: a new list starts
  // wherever an image follows a text, so that drawing order is kept (texts of one list
  // are drawn after its images).
  void BuildOverlays(int width, int height, std::vector<OverlayDrawList>& out,
                     OverlayLayer layer = OverlayLayer::Game);
  OverlayDrawer& drawer(OverlayLayer layer = OverlayLayer::Game);

  // Width of a line of text of this line height, as the renderer lays it out.
  float MeasureText(std::string_view text, float size);
  // Replaces how text is measured (tests, or a renderer with another font).
  void SetTextMeasure(TextMeasure measure) { measure_ = std::move(measure); }

 private:
  class Raycaster;
  Engine& engine_;
  std::vector<Ref<Canvas>> canvases_;
  std::vector<Ref<Component>> layoutDrivers_;
  std::vector<UiElement> scratch_;
  std::shared_ptr<Raycaster> raycaster_;
  std::unique_ptr<UiOverlay> overlay_;
  std::unique_ptr<UiOverlay> nativeOverlay_;
  std::unique_ptr<FontMetrics> font_;
  TextMeasure measure_;
};

}  // namespace gp
