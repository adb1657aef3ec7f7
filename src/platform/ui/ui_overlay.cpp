/*
 * Turns the graphics of one layer's canvases into draw lists for a pixel camera. BuildOverlays
 * lays out each canvas, collects the tints that enabled controls put on their target graphics,
 * then lets each active graphic draw into a ListSink under its element's clip. The sink drops or
 * cuts meshes against that clip and starts new lists where the drawing order needs them. One sink
 * serves the whole call, so its current list and running sort order carry over from canvas to
 * canvas.
 */
#include "platform/ui/ui_overlay.h"

#include "platform/render/texture_views.h"

#include <atomic>
#include <unordered_map>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/ui/ui_clip.h"
#include "platform/ui/ui_controls.h"
#include "platform/ui/ui_service.h"

namespace gp {

namespace {

// Interface items lie flat on the screen: z is dropped so that only the drawing
// order decides what is on top.
const Mat4 kFlatten = glm::scale(Mat4(1.0f), Vec3(1, 1, 0));

class ListSink final : public UiDrawSink {
 public:
  ListSink(UiService& service, const CameraView& view, std::vector<OverlayDrawList>& out)
      : service_(service), view_(view), out_(out) {}

  // What the next items may show in (screen pixels).
  void SetClip(const UiRect& clip) { clip_ = clip; }

  void AddMesh(std::shared_ptr<Mesh> mesh, const Mat4& model, const Color& tint,
               const std::shared_ptr<Texture>& texture) override {
    if (!IsUnclipped(clip_)) {
      ClippedMesh clipped = ClipToScreenRect(*mesh, model, clip_);
      if (clipped.outcome == ClipOutcome::Outside) return;
      // The cut mesh is already in screen pixels, so it gets the identity model; applying the old
      // model again would move it twice. A mesh wholly inside the clip falls through and keeps its
      // own model.
      if (clipped.outcome == ClipOutcome::Cut) {
        AddItem(std::move(clipped.mesh), Mat4(1.0f), tint, texture);
        return;
      }
    }
    AddItem(std::move(mesh), model, tint, texture);
  }

  void AddText(TextItem item) override {
    // A text is not cut: its origin alone decides whether it is dropped or kept whole.
    if (!IsUnclipped(clip_) && !clip_.Contains(Vec2(item.model * Vec4(0, 0, 0, 1)))) return;
    if (!current_) NewList();
    item.model = kFlatten * item.model;
    current_->texts.push_back(std::move(item));
  }

  float MeasureText(std::string_view text, float size) override {
    return service_.MeasureText(text, size);
  }

 private:
  void AddItem(std::shared_ptr<Mesh> mesh, const Mat4& model, const Color& tint,
               const std::shared_ptr<Texture>& texture) {
    // Texts of a list are drawn after its items: an image above a text needs a new list.
    if (!current_ || !current_->texts.empty()) NewList();
    DrawItem item;
    item.mesh = mesh.get();
    item.model = kFlatten * model;
    item.tint = tint;
    item.texture = ViewOf(texture);
    item.shading = Shading::Unlit;
    item.transparent = true;
    item.sortOrder = order_++;
    current_->items.push_back(item);
    // The item holds only a raw pointer, so the list must own the mesh; one made by clipping has
    // no other owner.
    current_->frameMeshes.push_back(std::move(mesh));
  }

  void NewList() {
    out_.emplace_back();
    out_.back().view = view_;
    // Growing the vector can move the lists, so the pointer is taken again after each addition.
    current_ = &out_.back();
  }

  UiService& service_;
  const CameraView& view_;
  std::vector<OverlayDrawList>& out_;
  OverlayDrawList* current_ = nullptr;
  int order_ = 0;
  UiRect clip_ = kNoClip;
};

}  // namespace

CameraView UiOverlay::PixelView(int width, int height) {
  CameraView view;
  const float w = static_cast<float>(width);
  const float h = static_cast<float>(height > 0 ? height : 1);
  // For 800 x 600 the camera sits at (400, 300) with a half height of 300, so x runs from 0 to 800
  // and y from 0 to 600.
  view.view = ViewFromPose(Vec3(w / 2, h / 2, -10), Quat(1, 0, 0, 0));
  view.projection = OrthographicLH(h / 2, w / h, 1, 20);
  view.clear = false;
  view.clearDepth = true;
  return view;
}

void UiOverlay::BuildOverlays(int width, int height, std::vector<OverlayDrawList>& out) {
  if (width <= 0 || height <= 0) return;
  const CameraView view = PixelView(width, height);
  ListSink sink(service_, view, out);
  std::unordered_map<const Graphic*, Color> tints;
  for (Canvas* canvas : service_.Canvases()) {
    if (canvas->overlayLayer != layer_) continue;
    elements_.clear();
    LayoutCanvas(*canvas, width, height, elements_);
    tints.clear();
    // Tints need a pass of their own, because a control may target a graphic on an element that is
    // drawn before it.
    for (const UiElement& element : elements_) {
      for (Selectable* control : element.object->GetComponents<Selectable>()) {
        if (!control->enabled()) continue;
        if (const Graphic* target = control->target()) tints[target] = control->CurrentTint();
      }
    }
    for (const UiElement& element : elements_) {
      sink.SetClip(element.clip);
      for (const auto& component : element.object->Components()) {
        auto* graphic = dynamic_cast<Graphic*>(component.get());
        if (!graphic || !graphic->isActiveAndEnabled()) continue;
        const auto tint = tints.find(graphic);
        graphic->Draw(element.placement, tint == tints.end() ? Color::White() : tint->second, sink);
      }
    }
  }
}

}  // namespace gp
