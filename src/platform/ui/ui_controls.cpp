/*
 * Turns pointer events into control state, tints and value changes. Selectable remembers a press
 * and works out the pressed state anew on each query, Button passes clicks to its event, and
 * Slider converts a pointer position to a fraction of its track and then to a value. Slider's
 * setters meet in Apply, which limits the value, moves the fill and handle anchors, and only then
 * notifies.
 */
#include "platform/ui/ui_controls.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/ui_service.h"

namespace gp {

GP_REGISTER_COMPONENT(Button);
GP_REGISTER_COMPONENT(Slider);

void ColorBlock::Fields(FieldVisitor& v) {
  Field(v, "normalColor", normalColor);
  Field(v, "pressedColor", pressedColor);
  Field(v, "disabledColor", disabledColor);
  Field(v, "colorMultiplier", colorMultiplier);
}

void Selectable::Fields(FieldVisitor& v) {
  Field(v, "interactable", interactable);
  Field(v, "targetGraphic", targetGraphic);
  Field(v, "colors", colors);
}

void Selectable::EnsureServices(Engine& engine) {
  engine.Service<UiService>();
}

Graphic* Selectable::target() const {
  if (Graphic* set = targetGraphic.Get()) return set;
  return GetComponent<Graphic>();
}

// The stored press is only a first condition: the button must still be held and the control still
// be under the pointer, so sliding off and back on changes the result without a new event.
bool Selectable::IsPressed() const {
  if (!*pressed_ || !IsInteractable()) return false;
  InputService& input = engine().Service<InputService>();
  if (!input.GetMouseButton(0)) return false;
  // Still over this control (or one of its children that has no handler of its own).
  for (GameObject* o = input.eventSystem().RaycastAt(input.mousePosition()); o;) {
    for (const auto& c : o->Components()) {
      // The first enabled handler on the way up decides. An enabled button nested in this control
      // therefore takes the press away from it, while a plain label does not.
      if (dynamic_cast<PointerHandler*>(c.get()) && c->isActiveAndEnabled()) return c.get() == this;
    }
    Transform* parent = o->transform().parent();
    o = parent ? &parent->gameObject() : nullptr;
  }
  return false;
}

Color Selectable::CurrentTint() const {
  Color c = !IsInteractable() ? colors.disabledColor
            : IsPressed()     ? colors.pressedColor
                              : colors.normalColor;
  // The multiplier can brighten a colour, but each channel stops at 1: 0.784 * 1.5 = 1.176 becomes
  // 1. Alpha is scaled too.
  const float m = colors.colorMultiplier;
  return {std::min(c.r * m, 1.0f), std::min(c.g * m, 1.0f), std::min(c.b * m, 1.0f),
          std::min(c.a * m, 1.0f)};
}

// A press on a control that is not interactable is stored as false, so enabling it while the
// button is held does not make it look pressed.
void Selectable::OnPointerDown(const PointerEventData&) {
  *pressed_ = IsInteractable();
}
void Selectable::OnPointerUp(const PointerEventData&) {
  *pressed_ = false;
}

void Button::Fields(FieldVisitor& v) {
  Selectable::Fields(v);
  Field(v, "onClick", onClick);
}

void Button::OnPointerClick(const PointerEventData&) {
  if (!IsInteractable()) return;
  onClick.Invoke("Button '" + gameObject().name + "'");
}

void Slider::Fields(FieldVisitor& v) {
  Selectable::Fields(v);
  Field(v, "fillRect", fillRect);
  Field(v, "handleRect", handleRect);
  Field(v, "direction", direction);
  Field(v, "minValue", minValue_);
  Field(v, "maxValue", maxValue_);
  Field(v, "wholeNumbers", wholeNumbers_);
  Field(v, "value", value_);
  Field(v, "onValueChanged", onValueChanged);
  // Limits the loaded value once the range and wholeNumbers are known: 7 in a range of 0 to 5
  // becomes 5. No event is sent.
  if (v.IsLoading()) value_ = Clamped(value_);
}

// NaN becomes minValue_. The bounds are sorted because the range may run backwards, and std::clamp
// requires lo <= hi.
float Slider::Clamped(float value) const {
  if (std::isnan(value)) value = minValue_;
  const float lo = std::min(minValue_, maxValue_);
  const float hi = std::max(minValue_, maxValue_);
  value = std::clamp(value, lo, hi);
  if (wholeNumbers_) value = std::round(value);
  return value;
}

// Also works for a backwards range: 7 between minimum 10 and maximum 0 gives -3 / -10 = 0.3. The
// equality test avoids dividing by zero.
float Slider::normalizedValue() const {
  if (maxValue_ == minValue_) return 0;
  return std::clamp((value_ - minValue_) / (maxValue_ - minValue_), 0.0f, 1.0f);
}

void Slider::Apply(float value, bool notify) {
  const float next = Clamped(value);
  // Ends the recursion when a listener sets the same value again. value_ and the anchors are
  // updated before the event, so listeners see the new state.
  if (next == value_) return;
  value_ = next;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(value_, "Slider '" + gameObject().name + "'");
}

void Slider::SetValue(float value) {
  Apply(value, true);
}
void Slider::SetValueWithoutNotify(float value) {
  Apply(value, false);
}
void Slider::SetNormalizedValue(float normalized) {
  SetValue(minValue_ + (maxValue_ - minValue_) * std::clamp(normalized, 0.0f, 1.0f));
}

void Slider::SetMinValue(float minimum) {
  minValue_ = minimum;
  Apply(value_, true);
  // Needed even when the value stays: raising the maximum from 10 to 20 moves an unchanged value
  // of 5 from 0.5 to 0.25 of the track.
  UpdateVisuals();
}

void Slider::SetMaxValue(float maximum) {
  maxValue_ = maximum;
  Apply(value_, true);
  UpdateVisuals();
}

void Slider::SetWholeNumbers(bool whole) {
  wholeNumbers_ = whole;
  Apply(value_, true);
  UpdateVisuals();
}

// Only the anchors along the axis follow the value; across it they span 0 to 1. With t = 0.3 and a
// reversed direction, the fill spans 0.7 to 1 and the handle sits at 0.7.
void Slider::UpdateVisuals() {
  const float t = normalizedValue();
  const bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
  const bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  const int axis = vertical ? 1 : 0;
  if (RectTransform* fill = fillRect.Get()) {
    Vec2 lo(0), hi(1);
    if (reversed) {
      lo[axis] = 1 - t;
    } else {
      hi[axis] = t;
    }
    fill->anchorMin = lo;
    fill->anchorMax = hi;
  }
  if (RectTransform* handle = handleRect.Get()) {
    Vec2 lo(0), hi(1);
    lo[axis] = hi[axis] = reversed ? 1 - t : t;
    handle->anchorMin = lo;
    handle->anchorMax = hi;
  }
}

void Slider::SetFromPointer(Vec2 screenPoint) {
  // The track is the area the handle (or else the fill) moves in.
  GameObject* track = &gameObject();
  RectTransform* moving = handleRect.Get() ? handleRect.Get() : fillRect.Get();
  // Anchors are fractions of the parent's rectangle, so the pointer is measured in that same
  // rectangle.
  if (moving && moving->transform().parent()) track = &moving->transform().parent()->gameObject();
  const UiPlacement placement = ResolvePlacement(*track);
  Vec2 local;
  if (!placement.ScreenToLocal(screenPoint, local)) return;
  const bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
  const bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  const int axis = vertical ? 1 : 0;
  const float extent = placement.rect.size()[axis];
  if (extent <= 0) return;
  // A point 50 into a track 200 long gives 0.25, or 0.75 when reversed. Points beyond the ends
  // give 0 or 1.
  float t = std::clamp((local[axis] - placement.rect.min[axis]) / extent, 0.0f, 1.0f);
  if (reversed) t = 1 - t;
  SetNormalizedValue(t);
}

void Slider::OnPointerDown(const PointerEventData& data) {
  Selectable::OnPointerDown(data);
  if (IsInteractable()) SetFromPointer(data.position);
}

// Does not ask whether the pointer is still over the slider, so a drag that leaves the track keeps
// setting the value.
void Slider::OnDrag(const PointerEventData& data) {
  if (IsInteractable()) SetFromPointer(data.position);
}

}  // namespace gp
