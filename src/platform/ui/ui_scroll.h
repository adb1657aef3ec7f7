#pragma once
// A view that scrolls its content vertically: the content (a child rectangle that
// hangs from the view's top edge, anchored at the top with its pivot there) moves up
// and down under the view as the pointer drags over it or the wheel turns, never
// further than its ends: at 0 its top shows, at (content height - view height) its
// bottom. Content that fits in the view does not move. Put a RectMask2D on the view to
// hide the content outside it, and a graphic that takes hits so that drags on empty
// parts scroll too.
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/ui/ui_layout.h"

namespace gp {

class ScrollRect : public Component, public PointerHandler, public UiLayoutDriver {
  GP_COMPONENT(ScrollRect)
 public:
  Ref<RectTransform> content;
  // Canvas units per wheel step.
  float scrollSensitivity = 120;
  void Fields(FieldVisitor& v) override;
  void EnsureServices(Engine& engine) override;

  // How far the content is scrolled: 0 shows its top.
  float scrollPosition() const;
  void SetScrollPosition(float position);
  // The furthest the content can scroll (0 when it fits in the view).
  float MaxScroll() const;

  void OnDrag(const PointerEventData& data) override;
  void DriveLayout(const UiRect& rect) override;
  void Update() override;

 private:
  // Canvas units of the view for a move of the pointer on the screen.
  Vec2 LocalDelta(Vec2 screenPoint, Vec2 screenDelta) const;

  Transient<float> viewHeight_;
};

}  // namespace gp
