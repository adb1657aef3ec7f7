// The SDL pieces a display holds: the video subsystem for its lifetime, deleters for its
// window and GL context, and the sizes its window hands on. Failures throw with the
// display's name and SDL's error text.
#pragma once

#include <SDL.h>

#include <stdexcept>
#include <string>

#include "platform/engine.h"
#include "platform/input/sdl/sdl_event_translator.h"

namespace gp::sdl_video {

// Throws "<display>: <step> failed: <SDL error>".
[[noreturn]] inline void Fail(const char* display, const std::string& step) {
  throw std::runtime_error(std::string(display) + ": " + step + " failed: " + SDL_GetError());
}

// Holds SDL's video and event subsystems from construction to destruction.
class VideoSubsystem {
 public:
  explicit VideoSubsystem(const char* display) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      Fail(display, "SDL_InitSubSystem(VIDEO)");
    }
  }
  ~VideoSubsystem() { SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS); }
  VideoSubsystem(const VideoSubsystem&) = delete;
  VideoSubsystem& operator=(const VideoSubsystem&) = delete;
};

struct WindowDeleter {
  void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};
struct ContextDeleter {
  void operator()(void* context) const { SDL_GL_DeleteContext(context); }
};

// Reads the window's size and its drawable's (in pixels) into drawableWidth / drawableHeight,
// gives both to the event translator and makes the engine's screen the drawable's size.
inline void UpdateSizes(SDL_Window* window, SdlEventTranslator& translator, Engine& engine,
                        int& drawableWidth, int& drawableHeight) {
  int windowWidth = 0, windowHeight = 0;
  SDL_GetWindowSize(window, &windowWidth, &windowHeight);
  SDL_GL_GetDrawableSize(window, &drawableWidth, &drawableHeight);
  translator.SetSizes(windowWidth, windowHeight, drawableWidth, drawableHeight);
  if (engine.screenWidth() != drawableWidth || engine.screenHeight() != drawableHeight)
    engine.SetScreenSize(drawableWidth, drawableHeight);
}

}  // namespace gp::sdl_video
