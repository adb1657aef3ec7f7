#pragma once
// Pointer and touch input as the game reads it during one frame, and the interface
// event system (the selected element, the pointer over an element, presses and
// clicks delivered to interface controls).
//
// The window and test scripts push raw events into the InputQueue; the InputService
// drains it in the input phase of each frame, before any update runs, so every
// component sees the same pointer state for the whole frame.
//
// Folding rules:
// - Every finger is a touch, and the mouse is finger 0: on desktop the mouse stands in
//   for one finger, so a held mouse button counts as one touch.
// - The primary pointer (button 0) goes down when the first finger touches, is held
//   while any finger is down and goes up when the last one lifts. Its position is the
//   position of the oldest finger still down; with no finger down it stays where the
//   pointer was last seen (a hovering mouse keeps moving it).
// - At most one press or release per finger is taken per frame: a press and a release
//   of the same finger pushed before one frame are seen in two frames, so a quick tap
//   always shows its down frame and its up frame. Moves in one frame are merged.
// - A touch that lifts is still listed, in phase Ended, in the frame it lifts.
// - Keys: a letter key pressed since the last frame reads as down for this one frame,
//   however many times it went down; keys held down repeating are not presses.
// - Desktop pan and zoom: the desktop gestures (platform/input/desktop_gestures.h) turn
//   a right- or middle-button drag, the arrow keys, the wheel and the zoom keys into two
//   fingers, pushed into the queue at the start of the frame's input.
// - Desktop pinch: while the pinch modifier is held with exactly one finger down, a
//   stand-in second touch (finger Touch::kPinchStandIn) rests where that drag began,
//   so the game sees a two-finger gesture; the pinch zoom reads the vertical drag.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/math.h"
#include "platform/engine.h"
#include "platform/input/input_events.h"

namespace gp {

enum class TouchPhase : std::int32_t { Began = 0, Moved = 1, Stationary = 2, Ended = 3 };

struct Touch {
  // The finger id of the desktop pinch's stand-in touch.
  static constexpr int kPinchStandIn = -1;
  // What primaryFinger() gives while no finger is down.
  static constexpr int kNoFinger = -2;

  int fingerId = 0;
  Vec2 position{0};       // screen pixels, origin bottom-left
  Vec2 deltaPosition{0};  // moved since the last frame
  TouchPhase phase = TouchPhase::Began;
  bool down() const { return phase != TouchPhase::Ended; }
};

// What an interface control hears about the primary pointer.
struct PointerEventData {
  Vec2 position{0};       // where the pointer is now
  Vec2 pressPosition{0};  // where it went down
  Vec2 delta{0};          // moved since the last frame
};

// Implemented by the interface controls that react to the primary pointer. The event
// system finds the handler on the element under the pointer or its nearest ancestor.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  // A control that becomes the selected element when pressed (an interactable
  // button or slider). Pressing anything else clears the selection.
  virtual bool IsSelectable() const { return false; }
  virtual void OnPointerDown(const PointerEventData&) {}
  // Every frame in which the pointer moved while held after pressing this handler.
  virtual void OnDrag(const PointerEventData&) {}
  virtual void OnPointerUp(const PointerEventData&) {}
  // Released over the same handler that was pressed.
  virtual void OnPointerClick(const PointerEventData&) {}
};

// Finds the topmost element under a screen point that takes pointer hits.
class PointerRaycaster {
 public:
  virtual ~PointerRaycaster() = default;
  virtual GameObject* Raycast(Vec2 screenPoint) = 0;
  // Raycasters with a higher order lie on top of those with a lower one.
  virtual int RaycastOrder() const { return 0; }
};

class InputService;

class EventSystem {
 public:
  // The current engine's event system (it always exists while an engine does).
  static EventSystem& current();

  // The interface element pressed last (an interactable button or slider), or
  // nullptr: a press on anything else clears it, as does destroying it.
  GameObject* currentSelectedGameObject() const { return selected_.Get(); }
  void SetSelectedGameObject(GameObject* object);
  // True when the primary pointer is over an interface element that takes hits.
  bool IsPointerOverGameObject() const;
  // The element under a screen point, or nullptr.
  GameObject* RaycastAt(Vec2 screenPoint) const;
  // True when the touch of this finger began over an interface element; gestures
  // ignore such touches.
  bool TouchStartedOverElement(int fingerId) const;

  // Raycasters are held weakly: one that goes away is simply no longer asked.
  void AddRaycaster(std::weak_ptr<PointerRaycaster> raycaster);

 private:
  friend class InputService;
  explicit EventSystem(InputService& input) : input_(input) {}
  void Process();
  PointerHandler* HandlerFor(GameObject* hit) const;

  InputService& input_;
  std::vector<std::weak_ptr<PointerRaycaster>> raycasters_;
  Ref<GameObject> selected_;
  Ref<Component> pressed_;  // the component whose PointerHandler took the press
  Vec2 pressPosition_{0};
  std::vector<std::pair<int, bool>> startedOver_;  // finger id, began over an element
};

class InputService final : public EngineService {
 public:
  explicit InputService(Engine& engine);
  ~InputService() override;
  void OnPhase(FramePhase phase) override;

  // Only button 0 (the primary pointer) exists.
  bool GetMouseButtonDown(int button) const { return button == 0 && down_; }
  bool GetMouseButton(int button) const { return button == 0 && held_; }
  bool GetMouseButtonUp(int button) const { return button == 0 && up_; }
  Vec2 mousePosition() const { return position_; }
  Vec2 mouseDelta() const { return position_ - previousPosition_; }
  // False until the first pointer event arrives (no pointer, nothing under it).
  bool pointerSeen() const { return pointerSeen_; }
  // Sum of this frame's wheel steps (positive: away from the user).
  float mouseScrollDelta() const { return scroll_; }
  // The part of mouseScrollDelta() that the desktop's fingers already zoomed with.
  float scrollGivenAsFingers() const { return scrollAsFingers_; }
  Vec2 scrollPosition() const { return scrollPosition_; }
  bool pinchModifier() const { return pinchModifier_; }
  // True in the frame after the key went down.
  bool GetKeyDown(KeyCode key) const;

  // This frame's touches, in the order their fingers went down.
  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& GetTouch(int index) const { return touches_.at(static_cast<std::size_t>(index)); }
  const std::vector<Touch>& touches() const { return touches_; }
  // The finger whose position the primary pointer has, or Touch::kNoFinger.
  int primaryFinger() const { return primaryFinger_; }
  // Fingers down after this frame's events, the stand-in included.
  int fingersDown() const;

  EventSystem& eventSystem() { return *eventSystem_; }
  const EventSystem& eventSystem() const { return *eventSystem_; }

  // The next frame while anything is down or waits, and after a frame with events (its
  // presses, releases and moves are over in the next).
  double SecondsUntilDue() const override;

 private:
  void TakeEvents();
  bool Apply(const PointerEvent& event, std::vector<int>& changed);
  void UpdateStandIn();
  void UpdatePrimary(bool wasHeld);
  Touch* Find(int fingerId);

  Engine& engine_;
  std::unique_ptr<EventSystem> eventSystem_;
  std::vector<PointerEvent> backlog_;
  std::vector<Touch> touches_;
  std::vector<KeyCode> keysDown_;
  Vec2 position_{0};
  Vec2 previousPosition_{0};
  Vec2 scrollPosition_{0};
  Vec2 liftPosition_{0};
  float scroll_ = 0;
  float scrollAsFingers_ = 0;
  bool down_ = false;
  bool held_ = false;
  bool up_ = false;
  bool pinchModifier_ = false;
  int primaryFinger_ = Touch::kNoFinger;
  bool pointerSeen_ = false;
  bool eventsTaken_ = false;  // this frame's input had events
};

// The facade game code reads the pointer through.
struct Input {
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonUp(int button);
  static Vec2 mousePosition();
  static float mouseScrollDelta();
  static int touchCount();
  static Touch GetTouch(int index);
  static bool GetKeyDown(KeyCode key);
};

}  // namespace gp
