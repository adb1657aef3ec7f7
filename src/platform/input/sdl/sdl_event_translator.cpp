#include "platform/input/sdl/sdl_event_translator.h"

#include <SDL.h>

#include <algorithm>

namespace gp {

void SdlEventTranslator::SetSizes(int windowWidth, int windowHeight, int drawableWidth,
                                  int drawableHeight) {
  windowWidth_ = std::max(1, windowWidth);
  windowHeight_ = std::max(1, windowHeight);
  drawableWidth_ = std::max(1, drawableWidth);
  drawableHeight_ = std::max(1, drawableHeight);
}

Vec2 SdlEventTranslator::FromWindow(float x, float y) const {
  const float sx = static_cast<float>(drawableWidth_) / static_cast<float>(windowWidth_);
  const float sy = static_cast<float>(drawableHeight_) / static_cast<float>(windowHeight_);
  return {x * sx, static_cast<float>(drawableHeight_) - y * sy};
}

Vec2 SdlEventTranslator::FromTouch(float x, float y) const {
  return {x * static_cast<float>(drawableWidth_), (1 - y) * static_cast<float>(drawableHeight_)};
}

int SdlEventTranslator::FingerDown(std::int64_t id) {
  if (auto held = FingerOf(id)) return *held;
  auto free = std::find(fingers_.begin(), fingers_.end(), std::nullopt);
  if (free == fingers_.end()) free = fingers_.insert(fingers_.end(), std::nullopt);
  *free = id;
  return static_cast<int>(free - fingers_.begin());
}

std::optional<int> SdlEventTranslator::FingerOf(std::int64_t id) const {
  auto it = std::find(fingers_.begin(), fingers_.end(), std::optional<std::int64_t>(id));
  if (it == fingers_.end()) return std::nullopt;
  return static_cast<int>(it - fingers_.begin());
}

void SdlEventTranslator::FingerUp(int finger) {
  fingers_[static_cast<std::size_t>(finger)].reset();
  while (!fingers_.empty() && !fingers_.back())
    fingers_.pop_back();
}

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
        // Keys let go while another window had the focus are never seen.
        if (!focus) queue.SetPinchModifier(false);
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
    case SDL_KEYUP:
      queue.SetPinchModifier((event.key.keysym.mod & (KMOD_CTRL | KMOD_SHIFT)) != 0);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Touches arrive as finger events; SDL's mouse copies of them are dropped.
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
      queue.Push(PointerEvent{
          event.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Kind::Down : PointerEvent::Kind::Up,
          FromWindow(static_cast<float>(event.button.x), static_cast<float>(event.button.y)), 0});
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) break;
      queue.Push(PointerEvent{
          PointerEvent::Kind::Move,
          FromWindow(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)), 0});
      break;
    case SDL_MOUSEWHEEL: {
      if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
      float delta = event.wheel.preciseY;
      if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) delta = -delta;
      if (delta == 0) break;
      queue.Push(WheelEvent{delta, FromWindow(static_cast<float>(event.wheel.mouseX),
                                              static_cast<float>(event.wheel.mouseY))});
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
