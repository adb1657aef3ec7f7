#pragma once
// Interface controls that answer the pointer: buttons and sliders.
//
// A control reacts while it is active, enabled and interactable. It tints its target
// graphic (the graphic on its own object unless one is set) by its state: the normal
// colour, the pressed colour while the pointer that pressed it is held over it, and
// the disabled colour while it is not interactable. The tint multiplies the
// graphic's own colour, which stays as set.
#include <cstdint>

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/ui/ui_events.h"
#include "platform/ui/ui_graphics.h"
#include "platform/ui/ui_layout.h"

namespace gp {

struct ColorBlock {
  Color normalColor = Color::White();
  Color pressedColor{0.784f, 0.784f, 0.784f, 1};
  Color disabledColor{0.784f, 0.784f, 0.784f, 0.502f};
  float colorMultiplier = 1;
  void Fields(FieldVisitor& v);
};

class Selectable : public Component, public PointerHandler {
 public:
  bool interactable = true;
  Ref<Graphic> targetGraphic;
  ColorBlock colors;
  void Fields(FieldVisitor& v) override;
  void EnsureServices(Engine& engine) override;
  void OnDisable() override { *pressed_ = false; }

  bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
  // Pressed by the pointer, which is still held and over this control.
  bool IsPressed() const;
  // The tint of the target graphic for the control's state now.
  Color CurrentTint() const;
  // targetGraphic, or the graphic on this object.
  Graphic* target() const;

  bool IsSelectable() const override { return IsInteractable(); }
  void OnPointerDown(const PointerEventData& data) override;
  void OnPointerUp(const PointerEventData& data) override;

 protected:
  Selectable() = default;
  Selectable(const Selectable&) = default;

 private:
  Transient<bool> pressed_;
};

class Button : public Selectable {
  GP_COMPONENT(Button)
 public:
  UiEvent onClick;
  void Fields(FieldVisitor& v) override;
  // A click: runs onClick when the button is interactable.
  void OnPointerClick(const PointerEventData& data) override;
};

class Slider : public Selectable, public UiLayoutDriver {
  GP_COMPONENT(Slider)
 public:
  enum class Direction : std::int32_t {
    LeftToRight = 0,
    RightToLeft = 1,
    BottomToTop = 2,
    TopToBottom = 3,
  };
  friend constexpr EnumBounds FieldBounds(Direction) { return {0, 3}; }

  // Stretched from the track's start to the value (its anchors are driven).
  Ref<RectTransform> fillRect;
  // Placed at the value along the track (its anchors are driven).
  Ref<RectTransform> handleRect;
  Direction direction = Direction::LeftToRight;
  UiValueEvent onValueChanged;
  void Fields(FieldVisitor& v) override;
  void OnEnable() override { UpdateVisuals(); }

  float minValue() const { return minValue_; }
  float maxValue() const { return maxValue_; }
  bool wholeNumbers() const { return wholeNumbers_; }
  float value() const { return value_; }
  // 0 at minValue, 1 at maxValue (0 when the range is empty).
  float normalizedValue() const;

  // Each setter keeps the value in range (and whole, if asked), and tells
  // onValueChanged when the value changes.
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  void SetNormalizedValue(float normalized);
  void SetMinValue(float minimum);
  void SetMaxValue(float maximum);
  void SetWholeNumbers(bool whole);

  void OnPointerDown(const PointerEventData& data) override;
  void OnDrag(const PointerEventData& data) override;
  void DriveLayout(const UiRect&) override { UpdateVisuals(); }

 private:
  float Clamped(float value) const;
  void Apply(float value, bool notify);
  void UpdateVisuals();
  void SetFromPointer(Vec2 screenPoint);

  float minValue_ = 0;
  float maxValue_ = 1;
  bool wholeNumbers_ = false;
  float value_ = 0;
};

}  // namespace gp
