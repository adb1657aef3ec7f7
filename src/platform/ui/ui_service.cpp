/*
 * Keeps track of the live canvases and layout drivers and answers for them to the renderer and the
 * event system. Canvases() filters and sorts the canvases, and drawing, hit testing and the
 * per-frame layout all walk its result, so what is hit agrees with what is seen on top. Two
 * overlays, one for each layer, do the drawing and call back into this service for canvases and
 * text widths. Raycast and OnPhase share one scratch element list, which each clears before every
 * layout.
 */
#include "platform/ui/ui_service.h"

#include <algorithm>
#include <unordered_map>

#include "platform/render/font_metrics.h"
#include "platform/render/render_service.h"
#include "platform/ui/ui_graphics.h"
#include "platform/ui/ui_overlay.h"

namespace gp {

class UiService::Raycaster final : public PointerRaycaster {
 public:
  explicit Raycaster(UiService& service) : service_(service) {}
  GameObject* Raycast(Vec2 screenPoint) override { return service_.Raycast(screenPoint); }

 private:
  UiService& service_;
};

UiService::UiService(Engine& engine)
    : engine_(engine),
      raycaster_(std::make_shared<Raycaster>(*this)),
      overlay_(std::make_unique<UiOverlay>(*this, OverlayLayer::Game)),
      nativeOverlay_(std::make_unique<UiOverlay>(*this, OverlayLayer::Native)),
      font_(std::make_unique<FontMetrics>()) {
  // The renderer first: a window display delivers its pointer events in its input
  // phase, which should come before the input service reads them.
  RenderService& render = engine.Service<RenderService>();
  render.AddOverlay(*overlay_, OverlayLayer::Game);
  render.AddOverlay(*nativeOverlay_, OverlayLayer::Native);
  engine.Service<InputService>().eventSystem().AddRaycaster(raycaster_);
  // Components that joined before this service existed are fed through the same path as later
  // ones. The duplicate checks in OnComponentAdded make it harmless to be told of one twice.
  engine.VisitLiveComponents([this](Component& c) { OnComponentAdded(c); });
}

// Defined here because the unique_ptr members need UiOverlay and FontMetrics to be complete types
// when they are destroyed.
UiService::~UiService() = default;

void UiService::OnComponentAdded(Component& component) {
  // There is no early return after this block: a component that is both a driver and a canvas must
  // enter both lists.
  if (dynamic_cast<UiLayoutDriver*>(&component) &&
      std::none_of(layoutDrivers_.begin(), layoutDrivers_.end(),
                   [&](const Ref<Component>& c) { return c.Raw() == &component; })) {
    layoutDrivers_.emplace_back(&component);
  }
  auto* canvas = ComponentCast<Canvas>(component);
  if (!canvas) return;
  const bool known = std::any_of(canvases_.begin(), canvases_.end(),
                                 [&](const Ref<Canvas>& c) { return c.Raw() == canvas; });
  if (!known) canvases_.emplace_back(canvas);
}

void UiService::OnPhase(FramePhase phase) {
  // The elements gathered below are thrown away; the layout is run for what it does to the driven
  // rectangles, so without drivers it can be skipped.
  if (phase != FramePhase::Draw || layoutDrivers_.empty()) return;
  for (Canvas* canvas : Canvases()) {
    scratch_.clear();
    LayoutCanvas(*canvas, engine_.screenWidth(), engine_.screenHeight(), scratch_);
  }
}

void UiService::OnComponentRemoved(Component& component) {
  // The same sweep also drops references whose raw pointer has become null.
  std::erase_if(layoutDrivers_,
                [&](const Ref<Component>& c) { return c.Raw() == &component || !c.Raw(); });
  std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return c.Raw() == &component || !c.Raw(); });
}

std::vector<Canvas*> UiService::Canvases() {
  std::vector<std::pair<std::vector<int>, Canvas*>> found;
  std::unordered_map<const GameObject*, int> rootIndex;
  const std::vector<GameObject*> roots = engine_.RootObjects();
  for (std::size_t i = 0; i < roots.size(); ++i)
    rootIndex[roots[i]] = static_cast<int>(i);
  for (const Ref<Canvas>& ref : canvases_) {
    Canvas* canvas = ref.Get();
    if (!canvas || !canvas->isActiveAndEnabled()) continue;
    if (Canvas::RootOf(canvas->gameObject()) != canvas) continue;  // nested: part of another
    // The path of sibling indices from the scene root orders canvases as the
    // hierarchy does.
    std::vector<int> path;
    Transform* t = &canvas->transform();
    for (; t->parent(); t = t->parent())
      path.push_back(t->GetSiblingIndex());
    const auto root = rootIndex.find(&t->gameObject());
    // A canvas whose root is not among the scene's roots gets an index past the last one, so it
    // sorts behind the others of its layer and sortingOrder.
    path.push_back(root == rootIndex.end() ? static_cast<int>(roots.size()) : root->second);
    std::reverse(path.begin(), path.end());
    path.insert(path.begin(), canvas->sortingOrder);
    // The finished key compares layer first, then sortingOrder, then the path. A canvas with
    // sortingOrder 5 that is the third child of the first root gets {layer, 5, 0, 2}.
    path.insert(path.begin(), static_cast<int>(canvas->overlayLayer));
    found.emplace_back(std::move(path), canvas);
  }
  std::stable_sort(found.begin(), found.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<Canvas*> ordered;
  ordered.reserve(found.size());
  for (const auto& entry : found)
    ordered.push_back(entry.second);
  return ordered;
}

GameObject* UiService::Raycast(Vec2 screenPoint) {
  const int width = engine_.screenWidth();
  const int height = engine_.screenHeight();
  GameObject* hit = nullptr;
  // The walk goes in drawing order and does not stop at a hit: a later element overwrites an
  // earlier one, which leaves the topmost. The inner break only ends the search within one
  // element, where a single matching graphic is enough.
  for (Canvas* canvas : Canvases()) {
    scratch_.clear();
    LayoutCanvas(*canvas, width, height, scratch_);
    for (const UiElement& element : scratch_) {
      for (Graphic* graphic : element.object->GetComponents<Graphic>()) {
        if (graphic->raycastTarget && graphic->isActiveAndEnabled() &&
            element.clip.Contains(screenPoint) &&
            element.placement.ContainsScreenPoint(screenPoint)) {
          hit = element.object;
          break;
        }
      }
    }
  }
  return hit;
}

void UiService::BuildOverlays(int width, int height, std::vector<OverlayDrawList>& out,
                              OverlayLayer layer) {
  drawer(layer).BuildOverlays(width, height, out);
}

OverlayDrawer& UiService::drawer(OverlayLayer layer) {
  return layer == OverlayLayer::Native ? *nativeOverlay_ : *overlay_;
}

float UiService::MeasureText(std::string_view text, float size) {
  // A measure set through SetTextMeasure takes precedence over the built-in font, for layout and
  // drawing alike.
  if (measure_) return measure_(text, size);
  return font_->Width(text, size);
}

}  // namespace gp
