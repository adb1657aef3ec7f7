// The SDL pieces a display holds: the video subsystem for its lifetime, and deleters for its
// window and GL context. Failures throw with the display's name and SDL's error text.
#pragma once

#include <SDL.h>

#include <stdexcept>
#include <string>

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

}  // namespace gp::sdl_video
