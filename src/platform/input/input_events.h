#pragma once
// Raw pointer and key events as the window (SDL mouse, touch and keyboard) or a test
// script delivers them. They wait in the engine's InputQueue until the input phase of the
// next frame.
#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/engine.h"

namespace gp {

struct PointerEvent {
  enum class Kind { Down, Move, Up };
  Kind kind = Kind::Down;
  Vec2 position{0};  // screen pixels, origin at the bottom-left corner
  int finger = 0;    // 0: the mouse or the first finger
};

struct WheelEvent {
  float delta = 0;  // positive: away from the user (zoom in)
  Vec2 position{0};
  // Already given to the view as a pinch of the desktop's two fingers: it still counts as
  // a wheel turn, but whoever zooms or scrolls by the wheel leaves it alone.
  bool givenAsFingers = false;
};

// The letter keys of a desktop keyboard, by the lower-case letter they type.
enum class KeyCode : std::int32_t {
  A = 'a',
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z
};

// A key that went down (held keys repeating are not new presses).
struct KeyEvent {
  KeyCode key = KeyCode::A;
};

class InputQueue final : public EngineService {
 public:
  explicit InputQueue(Engine&) {}
  void Push(const PointerEvent& e) { pointer_.push_back(e); }
  void Push(const WheelEvent& e) { wheel_.push_back(e); }
  void Push(const KeyEvent& e) { keys_.push_back(e); }
  // The modifier that turns a mouse drag into a pinch on desktop.
  void SetPinchModifier(bool held) { pinchModifier_ = held; }
  bool pinchModifier() const { return pinchModifier_; }

  std::vector<PointerEvent> TakePointerEvents() { return std::exchange(pointer_, {}); }
  std::vector<WheelEvent> TakeWheelEvents() { return std::exchange(wheel_, {}); }
  std::vector<KeyEvent> TakeKeyEvents() { return std::exchange(keys_, {}); }
  // Events waiting are read in the next frame.
  double SecondsUntilDue() const override {
    return pointer_.empty() && wheel_.empty() && keys_.empty() ? Engine::kNothingDue : 0;
  }

 private:
  std::vector<PointerEvent> pointer_;
  std::vector<WheelEvent> wheel_;
  std::vector<KeyEvent> keys_;
  bool pinchModifier_ = false;
};

}  // namespace gp
