/*
 * Routes each SDL event by its type: finger events go straight into the input queue, while mouse
 * events and the arrow and zoom keys pass through DesktopGestures. Pointer positions are converted
 * to drawable pixels on the way, which needs SetSizes to have been called, as the sizes start at 1
 * by 1. The fingers_ table ties a finger's down, motion and up together under one small number,
 * and events of fingers it does not hold are dropped.
 */
#include "platform/input/sdl/sdl_event_translator.h"

#include <SDL.h>

#include <algorithm>
#include <optional>

#include "platform/input/desktop_gestures.h"

namespace gp {

namespace {

std::optional<MouseButton> ButtonOf(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return MouseButton::Left;
    case SDL_BUTTON_RIGHT:
      return MouseButton::Right;
    case SDL_BUTTON_MIDDLE:
      return MouseButton::Middle;
    default:
      return std::nullopt;
  }
}

// Plus shares its key with equals on many layouts, so both zoom in and Shift is not needed.
std::optional<DesktopKey> KeyOf(SDL_Keycode key) {
  switch (key) {
    case SDLK_LEFT:
      return DesktopKey::Left;
    case SDLK_RIGHT:
      return DesktopKey::Right;
    case SDLK_UP:
      return DesktopKey::Up;
    case SDLK_DOWN:
      return DesktopKey::Down;
    case SDLK_PLUS:
    case SDLK_EQUALS:
    case SDLK_KP_PLUS:
      return DesktopKey::ZoomIn;
    case SDLK_MINUS:
    case SDLK_KP_MINUS:
      return DesktopKey::ZoomOut;
    default:
      return std::nullopt;
  }
}

}  // namespace

void SdlEventTranslator::SetSizes(int windowWidth, int windowHeight, int drawableWidth,
                                  int drawableHeight) {
  // A size of 0 would make FromWindow divide by zero.
  windowWidth_ = std::max(1, windowWidth);
  windowHeight_ = std::max(1, windowHeight);
  drawableWidth_ = std::max(1, drawableWidth);
  drawableHeight_ = std::max(1, drawableHeight);
}

// With a window of 800 by 600 and a drawable of 1600 by 1200, (100, 50) becomes (200, 1100):
// scaled by 2, then y is counted from the bottom.
Vec2 SdlEventTranslator::FromWindow(float x, float y) const {
  const float sx = static_cast<float>(drawableWidth_) / static_cast<float>(windowWidth_);
  const float sy = static_cast<float>(drawableHeight_) / static_cast<float>(windowHeight_);
  return {x * sx, static_cast<float>(drawableHeight_) - y * sy};
}

// SDL gives touch positions as fractions of the window, so the window's size is not needed: (0.25,
// 0.25) on 1600 by 1200 is (400, 900).
Vec2 SdlEventTranslator::FromTouch(float x, float y) const {
  return {x * static_cast<float>(drawableWidth_), (1 - y) * static_cast<float>(drawableHeight_)};
}

// With 0, 1 and 2 held, lifting 1 leaves a gap that the next finger fills. An id that is already
// held keeps its number.
int SdlEventTranslator::FingerDown(std::int64_t id) {
  if (auto held = FingerOf(id)) return *held;
  auto free = std::find(fingers_.begin(), fingers_.end(), std::nullopt);
  if (free == fingers_.end()) free = fingers_.insert(fingers_.end(), std::nullopt);
  *free = id;
  return static_cast<int>(free - fingers_.begin());
}

// The id is compared as a filled optional, so a free slot cannot match, not even for id 0.
std::optional<int> SdlEventTranslator::FingerOf(std::int64_t id) const {
  auto it = std::find(fingers_.begin(), fingers_.end(), std::optional<std::int64_t>(id));
  if (it == fingers_.end()) return std::nullopt;
  return static_cast<int>(it - fingers_.begin());
}

// The number must come from FingerOf, as it is used as an index unchecked. Only free slots at the
// end are removed, since removing one in the middle would renumber fingers still held.
void SdlEventTranslator::FingerUp(int finger) {
  fingers_[static_cast<std::size_t>(finger)].reset();
  while (!fingers_.empty() && !fingers_.back())
    fingers_.pop_back();
}

// The table's size would count the gaps too.
int SdlEventTranslator::heldFingers() const {
  return static_cast<int>(
      std::count_if(fingers_.begin(), fingers_.end(), [](const auto& f) { return f.has_value(); }));
}

void SdlEventTranslator::Handle(const SDL_Event& event, Engine& engine, InputQueue& queue) {
  switch (event.type) {
    case SDL_QUIT:
      quit_ = true;
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
          event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        const bool focus = event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
        // Keys and buttons let go while another window had the focus are never seen.
        if (!focus) {
          queue.SetPinchModifier(false);
          if (auto* desktop = engine.FindService<DesktopGestures>()) desktop->ReleaseAll();
        }
        // focus_ starts empty and differs from both values, so the first notice is passed on;
        // later repeats are not.
        if (focus_ != focus) {
          focus_ = focus;
          engine.NotifyFocus(focus);
        }
      }
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      engine.NotifyPause(true);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      engine.NotifyPause(false);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Taken from the modifier state of the event, not from the key itself, so letting go of Ctrl
      // while Shift is held keeps the pinch modifier on.
      queue.SetPinchModifier((event.key.keysym.mod & (KMOD_CTRL | KMOD_SHIFT)) != 0);
      const SDL_Keycode sym = event.key.keysym.sym;
      // SDL's letter keycodes are the lower-case characters, the same values KeyCode uses, so the
      // cast holds just for this range.
      if (event.type == SDL_KEYDOWN && !event.key.repeat && sym >= SDLK_a && sym <= SDLK_z)
        queue.Push(KeyEvent{static_cast<KeyCode>(sym)});
      const auto key = KeyOf(event.key.keysym.sym);
      if (!key || event.key.repeat) break;
      DesktopGestures& desktop = engine.Service<DesktopGestures>();
      if (event.type == SDL_KEYDOWN) {
        desktop.KeyDown(*key);
      } else {
        desktop.KeyUp(*key);
      }
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // Touches arrive as finger events; SDL's mouse copies of them are dropped.
      const auto button = ButtonOf(event.button.button);
      if (event.button.which == SDL_TOUCH_MOUSEID || !button) break;
      const Vec2 at =
          FromWindow(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
      DesktopGestures& desktop = engine.Service<DesktopGestures>();
      if (event.type == SDL_MOUSEBUTTONDOWN) {
        desktop.ButtonDown(*button, at);
      } else {
        desktop.ButtonUp(*button, at);
      }
      break;
    }
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) break;
      engine.Service<DesktopGestures>().MouseMove(
          FromWindow(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
      break;
    case SDL_MOUSEWHEEL: {
      if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
      // preciseY keeps the fractions of a notch that smooth wheels and touchpads send.
      float delta = event.wheel.preciseY;
      // A flipped wheel reports the opposite sign; turning it back keeps positive as away from the
      // user.
      if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) delta = -delta;
      // A purely sideways scroll has no vertical part and ends here.
      if (delta == 0) break;
      engine.Service<DesktopGestures>().Wheel(delta,
                                              FromWindow(static_cast<float>(event.wheel.mouseX),
                                                         static_cast<float>(event.wheel.mouseY)));
      break;
    }
    case SDL_FINGERDOWN:
      queue.Push(PointerEvent{PointerEvent::Kind::Down, FromTouch(event.tfinger.x, event.tfinger.y),
                              FingerDown(event.tfinger.fingerId)});
      break;
    case SDL_FINGERMOTION:
      if (auto finger = FingerOf(event.tfinger.fingerId))
        queue.Push(PointerEvent{PointerEvent::Kind::Move,
                                FromTouch(event.tfinger.x, event.tfinger.y), *finger});
      break;
    case SDL_FINGERUP:
      if (auto finger = FingerOf(event.tfinger.fingerId)) {
        // The event carries its own copy of the number. It is queued before the number is freed,
        // so a new finger that reuses it has its Down behind this Up.
        queue.Push(PointerEvent{PointerEvent::Kind::Up, FromTouch(event.tfinger.x, event.tfinger.y),
                                *finger});
        FingerUp(*finger);
      }
      break;
    default:
      break;
  }
}

}  // namespace gp
