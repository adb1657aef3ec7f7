/*
 * Builds one frame's touches, mouse state, wheel and pressed keys from the queued events, then
 * lets the event system act on them. OnPhase fixes the order: old touches are aged, desktop
 * gestures add their events, TakeEvents applies the queue, UpdateStandIn adds or ends the second
 * pinch finger, and UpdatePrimary derives the mouse from the touches. Events that cannot be
 * applied yet stay in backlog_ for later frames. The Input functions at the end forward to the
 * current engine's service.
 */
#include <algorithm>

#include "platform/input.h"
#include "platform/input/desktop_gestures.h"

namespace gp {

InputService::InputService(Engine& engine) : engine_(engine), eventSystem_(new EventSystem(*this)) {
  engine.Service<InputQueue>();
}

InputService::~InputService() = default;

Touch* InputService::Find(int fingerId) {
  for (Touch& t : touches_) {
    if (t.fingerId == fingerId) return &t;
  }
  return nullptr;
}

int InputService::fingersDown() const {
  return static_cast<int>(
      std::count_if(touches_.begin(), touches_.end(), [](const Touch& t) { return t.down(); }));
}

void InputService::OnPhase(FramePhase phase) {
  if (phase != FramePhase::Input) return;
  // Touches that lifted last frame are gone; the rest rest until an event moves them.
  std::erase_if(touches_, [](const Touch& t) { return !t.down(); });
  // Phases and deltas describe a single frame, so a touch that began or moved last frame starts
  // this one at rest.
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = Vec2(0);
  }
  // Both old values are saved here because the steps below overwrite position_ and held_.
  previousPosition_ = position_;
  const bool wasHeld = held_;
  // The desktop's two-finger gestures of this frame join the queue before it is read.
  if (DesktopGestures* desktop = engine_.FindService<DesktopGestures>()) desktop->Frame();
  TakeEvents();
  UpdateStandIn();
  UpdatePrimary(wasHeld);
  eventSystem_->Process();
}

// Events are applied in order up to the first one Apply refuses; all behind it wait too, even
// those of other fingers, so the order is kept. Down, Up, Down of one finger queued together take
// three frames, and no press or release is lost.
void InputService::TakeEvents() {
  InputQueue& queue = engine_.Service<InputQueue>();
  std::vector<PointerEvent> fresh = queue.TakePointerEvents();
  eventsTaken_ = !fresh.empty();
  backlog_.insert(backlog_.end(), fresh.begin(), fresh.end());
  std::vector<int> changed;
  std::size_t taken = 0;
  while (taken < backlog_.size() && Apply(backlog_[taken], changed))
    ++taken;
  backlog_.erase(backlog_.begin(), backlog_.begin() + static_cast<std::ptrdiff_t>(taken));

  // Wheel turns of one frame add up, and the position is that of the last one.
  scroll_ = scrollAsFingers_ = 0;
  for (const WheelEvent& wheel : queue.TakeWheelEvents()) {
    eventsTaken_ = true;
    scroll_ += wheel.delta;
    if (wheel.givenAsFingers) scrollAsFingers_ += wheel.delta;
    scrollPosition_ = wheel.position;
  }
  pinchModifier_ = queue.pinchModifier();
  keysDown_.clear();
  for (const KeyEvent& key : queue.TakeKeyEvents())
    keysDown_.push_back(key.key);
  eventsTaken_ = eventsTaken_ || !keysDown_.empty();
}

// Another frame is wanted while some state still has to change or be cleared, such as up_ or a
// pressed key that lasts one frame. eventsTaken_ also covers wheel turns of +1 and -1, which leave
// scroll_ at 0.
double InputService::SecondsUntilDue() const {
  const bool busy = eventsTaken_ || !backlog_.empty() || !touches_.empty() || held_ || down_ ||
                    up_ || scroll_ != 0 || !keysDown_.empty();
  return busy ? 0 : Engine::kNothingDue;
}

bool InputService::GetKeyDown(KeyCode key) const {
  return std::find(keysDown_.begin(), keysDown_.end(), key) != keysDown_.end();
}

// Applies one event; false when it must wait for the next frame because its finger
// has already been pressed or released in this one.
bool InputService::Apply(const PointerEvent& event, std::vector<int>& changed) {
  if (event.finger == Touch::kPinchStandIn) return true;  // reserved for the stand-in
  pointerSeen_ = true;
  const bool changedThisFrame =
      std::find(changed.begin(), changed.end(), event.finger) != changed.end();
  // The touch found may have ended earlier in this frame, since lifted ones are removed only at
  // the start of the next; hence the separate test of down().
  Touch* touch = Find(event.finger);
  const bool isDown = touch && touch->down();
  // Steps within a frame add up: x going 10, 13, 18 gives a delta of 8. A touch that began in this
  // frame takes the new position but keeps its phase and zero delta.
  auto moveTo = [&](Vec2 p) {
    if (p == touch->position) return;
    if (touch->phase != TouchPhase::Began) touch->deltaPosition += p - touch->position;
    touch->position = p;
    if (touch->phase == TouchPhase::Stationary) touch->phase = TouchPhase::Moved;
  };
  switch (event.kind) {
    case PointerEvent::Kind::Down:
      if (isDown) {
        moveTo(event.position);  // a repeated press: the finger is already down
        return true;
      }
      // Waiting here also keeps one entry for each finger, because a touch that ended in this
      // frame is still in the list.
      if (changedThisFrame) return false;
      touches_.push_back({event.finger, event.position, Vec2(0), TouchPhase::Began});
      changed.push_back(event.finger);
      return true;
    case PointerEvent::Kind::Move:
      if (isDown) {
        moveTo(event.position);
      } else if (fingersDown() == 0) {
        position_ = event.position;  // a hovering mouse
      }
      return true;
    case PointerEvent::Kind::Up:
      if (!isDown) return true;  // a release without a press
      if (changedThisFrame) return false;
      // The last step goes into the delta first; Ended is set afterwards because moveTo may set
      // Moved.
      moveTo(event.position);
      touch->phase = TouchPhase::Ended;
      liftPosition_ = event.position;
      changed.push_back(event.finger);
      return true;
  }
  return true;
}

void InputService::UpdateStandIn() {
  int realDown = 0;
  const Touch* real = nullptr;
  for (const Touch& t : touches_) {
    if (t.fingerId != Touch::kPinchStandIn && t.down()) {
      ++realDown;
      real = &t;
    }
  }
  Touch* standIn = Find(Touch::kPinchStandIn);
  const bool wanted = pinchModifier_ && realDown == 1;
  if (wanted && !standIn) {
    // It rests where the finger was when the modifier drag began.
    touches_.push_back(
        {Touch::kPinchStandIn, real->position - real->deltaPosition, Vec2(0), TouchPhase::Began});
  } else if (!wanted && standIn && standIn->down()) {
    // It stays in the list as Ended for this frame, and the next OnPhase removes it.
    standIn->phase = TouchPhase::Ended;
  }
}

// The mouse follows the first real finger still down, in order of pressing. When that finger lifts
// while another stays down, the other takes over with no release or new press; only the position
// jumps.
void InputService::UpdatePrimary(bool wasHeld) {
  primaryFinger_ = Touch::kNoFinger;
  for (const Touch& t : touches_) {
    if (t.fingerId != Touch::kPinchStandIn && t.down()) {
      primaryFinger_ = t.fingerId;
      position_ = t.position;
      break;
    }
  }
  held_ = primaryFinger_ != Touch::kNoFinger;
  down_ = held_ && !wasHeld;
  up_ = wasHeld && !held_;
  // No touch is down to give a position any more, so the release is reported where the last finger
  // lifted.
  if (up_) position_ = liftPosition_;
}

bool Input::GetMouseButtonDown(int button) {
  return Engine::Current().Service<InputService>().GetMouseButtonDown(button);
}
bool Input::GetMouseButton(int button) {
  return Engine::Current().Service<InputService>().GetMouseButton(button);
}
bool Input::GetMouseButtonUp(int button) {
  return Engine::Current().Service<InputService>().GetMouseButtonUp(button);
}
Vec2 Input::mousePosition() {
  return Engine::Current().Service<InputService>().mousePosition();
}
float Input::mouseScrollDelta() {
  return Engine::Current().Service<InputService>().mouseScrollDelta();
}
int Input::touchCount() {
  return Engine::Current().Service<InputService>().touchCount();
}
Touch Input::GetTouch(int index) {
  return Engine::Current().Service<InputService>().GetTouch(index);
}
bool Input::GetKeyDown(KeyCode key) {
  return Engine::Current().Service<InputService>().GetKeyDown(key);
}

}  // namespace gp
