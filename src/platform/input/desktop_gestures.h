#pragma once
// The desktop's mouse and keys as a touch screen's fingers. The left button is the one
// finger that paints (finger 0). A right- or middle-button drag, the arrow keys, the wheel
// and the zoom keys become two fingers (0 and 1) that drag together (a pan) or spread and
// close (a pinch), so the game sees the very frames a phone would give it. The window or a
// scripted player feeds it typed events; the input service runs Frame() at the start of
// every frame's input, before it reads the input queue.
//
// Rules:
// - The two fingers go down only where neither lands on an interface element: a drag at
//   the mouse, everything else at the mouse or, when that is over the interface or off the
//   screen, at the middle of the screen. A drag that begins over the interface does
//   nothing, as a touch that begins there does nothing to the view.
// - A drag moves the fingers with the mouse. A held arrow key moves them against the arrow
//   (the view moves the way the arrow points) by keyPanSpeed, a share of the screen's
//   shorter side per second on each axis. A key pressed and let go between two frames
//   counts for one frame.
// - Each wheel step away from the user spreads the fingers by (1 + wheelStep), each step
//   towards the user closes them as much; a held zoom key spreads (ZoomIn) or closes
//   (ZoomOut) them by keyZoomPerSecond each second. The wheel over an interface element
//   stays a wheel turn, for the scroll view under it. Elsewhere the turn is also reported
//   as a wheel turn, marked as given as fingers, in the frame the fingers first move by
//   it, so that what the zoom changes is seen together with the turn.
// - A gesture's first frame only puts the fingers down (a touch's first frame carries no
//   motion); what was asked for in it follows in the next. The fingers lift in the first
//   frame with nothing to do. When their spacing has gone a quarter or four times away
//   from where it began, they lift and go down afresh, and the zoom goes on.
// - The left button and the two fingers exclude each other: a left press lifts them and
//   ends the drag; while it is held, drags and wheel turns are ignored and keys wait.
#include <cstdint>
#include <optional>

#include "platform/core/math.h"
#include "platform/engine.h"
#include "platform/input/input_events.h"

namespace gp {

enum class MouseButton : std::int32_t { Left = 0, Right = 1, Middle = 2 };

// Arrows pan; ZoomIn is +, = and keypad +; ZoomOut is - and keypad -.
enum class DesktopKey : std::int32_t {
  Left = 0,
  Right = 1,
  Up = 2,
  Down = 3,
  ZoomIn = 4,
  ZoomOut = 5
};

class DesktopGestures final : public EngineService {
 public:
  static constexpr int kFirstFinger = 0;
  static constexpr int kSecondFinger = 1;

  explicit DesktopGestures(Engine& engine);

  float keyPanSpeed = 0.5f;
  float keyZoomPerSecond = 2;
  float wheelStep = 0.1f;
  // The fingers' spacing when they go down, as a share of the screen's shorter side.
  float fingerSpacing = 0.04f;

  // Positions are screen pixels with the origin at the bottom-left corner.
  void ButtonDown(MouseButton button, Vec2 position);
  void ButtonUp(MouseButton button, Vec2 position);
  void MouseMove(Vec2 position);
  // Steps of the wheel, positive away from the user.
  void Wheel(float steps, Vec2 position);
  void KeyDown(DesktopKey key);
  void KeyUp(DesktopKey key);
  // The window lost the focus: every button and key counts as let go.
  void ReleaseAll();

  // Pushes this frame's motion of the two fingers into the input queue.
  void Frame();
  // The next frame while a button or key is held or the fingers are down.
  double SecondsUntilDue() const override;

  bool held(DesktopKey key) const { return (heldKeys_ & Bit(key)) != 0; }
  bool painting() const { return leftHeld_; }
  bool dragging() const { return dragButton_.has_value(); }
  // True while the two fingers are down.
  bool fingersDown() const { return down_; }

 private:
  static unsigned Bit(DesktopKey key) { return 1u << static_cast<unsigned>(key); }
  bool OverInterface(Vec2 point) const;
  bool OnScreen(Vec2 point) const;
  float ShorterSide() const;
  // Puts the two fingers down at the first usable point; false when there is none.
  bool Press();
  void Move();
  void Lift();
  void PushFingers(PointerEvent::Kind kind);
  // The wheel turn, in the frame the fingers first move by its spread.
  void PushWheelTurn();

  Engine& engine_;
  InputQueue& queue_;
  Vec2 mouse_{0};
  bool mouseSeen_ = false;
  bool leftHeld_ = false;
  std::optional<MouseButton> dragButton_;
  unsigned heldKeys_ = 0;
  unsigned tappedKeys_ = 0;  // pressed since the last frame
  float wheelSpread_ = 1;    // asked for by the wheel since the last frame
  // The wheel steps whose spread the fingers have not yet moved by, and where they turned.
  float wheelSteps_ = 0;
  Vec2 wheelAt_{0};
  // Asked for and not yet given to the fingers.
  Vec2 pendingPan_{0};
  float pendingSpread_ = 1;
  bool liftFirst_ = false;
  // The fingers while they are down: their midpoint, the direction from the first to the
  // second, their spacing and the spacing they went down with.
  bool down_ = false;
  Vec2 centre_{0};
  Vec2 axis_{1, 0};
  float spacing_ = 1;
  float startSpacing_ = 1;
};

}  // namespace gp
