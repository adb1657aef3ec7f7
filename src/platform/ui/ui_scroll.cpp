/*
 * Keeps the content's anchored y between 0 and the height by which the content exceeds the view.
 * Drags and wheel turns both end in SetScrollPosition, which clamps, and DriveLayout applies the
 * same clamp after a size change. DriveLayout also records the view height for MaxScroll, which
 * resolves the placement itself while no positive height is recorded.
 */
#include "platform/ui/ui_scroll.h"

#include <algorithm>

#include "platform/ui/ui_service.h"

namespace gp {

GP_REGISTER_COMPONENT(ScrollRect);

void ScrollRect::Fields(FieldVisitor& v) {
  Field(v, "content", content);
  Field(v, "scrollSensitivity", scrollSensitivity);
}

void ScrollRect::EnsureServices(Engine& engine) {
  engine.Service<UiService>();
}

float ScrollRect::scrollPosition() const {
  const RectTransform* moved = content.Get();
  return moved ? moved->anchoredPosition().y : 0.0f;
}

float ScrollRect::MaxScroll() const {
  const RectTransform* moved = content.Get();
  if (!moved) return 0;
  const float viewHeight =
      *viewHeight_ > 0 ? *viewHeight_ : ResolvePlacement(gameObject()).rect.size().y;
  // Content 900 high in a view of 600 scrolls up to 300; content 400 high would give -200, raised
  // to 0.
  return std::max(0.0f, moved->rect().size().y - viewHeight);
}

void ScrollRect::SetScrollPosition(float position) {
  RectTransform* moved = content.Get();
  if (!moved) return;
  const Vec2 at = moved->anchoredPosition();
  moved->SetAnchoredPosition({at.x, std::clamp(position, 0.0f, MaxScroll())});
}

Vec2 ScrollRect::LocalDelta(Vec2 screenPoint, Vec2 screenDelta) const {
  const UiPlacement placement = ResolvePlacement(gameObject());
  Vec2 now, before;
  // Both ends of the move are converted and then subtracted, so the canvas scale is accounted for.
  // If either conversion fails, nothing scrolls.
  if (!placement.ScreenToLocal(screenPoint, now) ||
      !placement.ScreenToLocal(screenPoint - screenDelta, before))
    return Vec2(0);
  return now - before;
}

void ScrollRect::OnDrag(const PointerEventData& data) {
  // The content follows the finger: dragging up shows what lies further down.
  SetScrollPosition(scrollPosition() + LocalDelta(data.position, data.delta).y);
}

void ScrollRect::DriveLayout(const UiRect& rect) {
  *viewHeight_ = rect.size().y;
  if (RectTransform* moved = content.Get()) {
    const float position = moved->anchoredPosition().y;
    // If content shrinks from 900 to 700 in a view of 600, a position of 250 is pulled back to
    // 100.
    if (position < 0 || position > MaxScroll()) SetScrollPosition(position);
  }
}

void ScrollRect::Update() {
  const InputService& input = engine().Service<InputService>();
  const float wheel = input.mouseScrollDelta() - input.scrollGivenAsFingers();
  if (wheel == 0) return;
  const Vec2 at = input.scrollPosition();
  if (!ResolvePlacement(gameObject()).ContainsScreenPoint(at)) return;
  // A wheel turned away from the user shows what lies further up.
  SetScrollPosition(scrollPosition() - wheel * scrollSensitivity);
}

}  // namespace gp
