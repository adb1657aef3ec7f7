// The desktop display: an SDL window with a GL 3.3 core context. The game's frame is
// drawn into an offscreen framebuffer and copied into the window's back buffer, where
// the views above the game go on top; the buffers are swapped with the screen's
// refresh (or paced to 60 frames a second when the driver cannot wait for it).
#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>

#include "platform/input/input_events.h"
#include "platform/input/sdl/sdl_event_translator.h"
#include "platform/render/display.h"
#include "platform/render/gl/frame_target.h"
#include "platform/render/gl/pixel_readback.h"
#include "platform/render/sdl/sdl_video.h"

namespace gp {
namespace {

constexpr const char* kDisplayName = "window display";

[[noreturn]] void Fail(const std::string& step) {
  sdl_video::Fail(kDisplayName, step);
}

using sdl_video::ContextDeleter;
using sdl_video::VideoSubsystem;
using sdl_video::WindowDeleter;

// Its entry points that draw or read back make the context current first. BeginDrawing fills the
// offscreen frame, BeginScreen copies that frame into the back buffer, and Present swaps the
// buffers. If the constructor throws part way, the destructor body does not run, but the members
// already built still release what they hold.
class SdlWindowDisplay final : public Display {
 public:
  SdlWindowDisplay(const DisplaySettings& settings, Engine& engine, GlRendererOptions options) {
    // Touches are delivered as finger events only.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // An optional lets the hint above be set before SDL's video starts.
    video_.emplace(kDisplayName);
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // A size of zero or less becomes 1. With ALLOW_HIGHDPI the drawable can have more pixels than
    // the window has units, which is why the two sizes are kept apart.
    window_.reset(
        SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         std::max(1, settings.windowWidth), std::max(1, settings.windowHeight),
                         SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!window_) Fail("SDL_CreateWindow");
    context_.reset(SDL_GL_CreateContext(window_.get()));
    if (!context_) Fail("SDL_GL_CreateContext (OpenGL 3.3 core)");
    if (SDL_GL_MakeCurrent(window_.get(), context_.get()) != 0) Fail("SDL_GL_MakeCurrent");
    // True only when vsync was asked for and the driver accepted it (SDL returns 0 on success).
    // Otherwise Present does the pacing itself.
    vsync_ = settings.vsync && SDL_GL_SetSwapInterval(1) == 0;
    // Swaps must not wait here, or that wait would add to the pacing in Present.
    if (!settings.vsync) SDL_GL_SetSwapInterval(0);
    // Built only now because GL calls need a current context.
    renderer_.emplace(std::move(options));
    // Gives the engine and the translator their sizes before the first event is pumped.
    UpdateSizes(engine);
    lastPresent_ = std::chrono::steady_clock::now();
  }
  // Deleting GL objects acts on the current context, so it is made current and the renderer and
  // frame target go first, before member destruction deletes the context.
  ~SdlWindowDisplay() override {
    SDL_GL_MakeCurrent(window_.get(), context_.get());
    renderer_.reset();
    game_.Reset();
  }

  // Returns null when the offscreen target cannot be bound at this size. The renderer stays owned
  // by the display.
  GlRenderer* BeginDrawing(int width, int height) override {
    SDL_GL_MakeCurrent(window_.get(), context_.get());
    return game_.Bind(width, height) ? &*renderer_ : nullptr;
  }

  // Needs a frame of the same size from BeginDrawing; without one it returns null and leaves the
  // back buffer as it was.
  GlRenderer* BeginScreen(int width, int height) override {
    SDL_GL_MakeCurrent(window_.get(), context_.get());
    if (!game_.Holds(width, height)) return nullptr;
    // The screen size follows the window; until the engine has seen a new size, the
    // game's frame is stretched over the drawable for one frame.
    game_.CopyInto(0, drawableWidth_, drawableHeight_);
    return &*renderer_;
  }

  bool ReadPixels(ScreenContent target, int width, int height,
                  std::vector<std::uint8_t>& rgba) override {
    SDL_GL_MakeCurrent(window_.get(), context_.get());
    if (target == ScreenContent::GameOnly) {
      if (!game_.BindForReading(width, height)) return false;
    } else {
      // The back buffer has the drawable's size, so a request made for an older window size fails.
      if (width != drawableWidth_ || height != drawableHeight_) return false;
      glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
      // Read before Present: after a swap the back buffer's contents are undefined.
      glReadBuffer(GL_BACK);
    }
    gl::ReadOpaquePixels(width, height, rgba);
    return true;
  }

  void Present() override {
    SDL_GL_SwapWindow(window_.get());
    if (vsync_) return;
    // No wait for the screen's refresh: keep to about 60 frames a second.
    const auto frame = std::chrono::microseconds(16667);
    // With the last frame at 0 ms and now at 10 ms, this sleeps until 16.667 ms and records
    // 16.667, not the wake-up time, so oversleeping does not add up. With now at 30 ms it does not
    // sleep and records 30, so a late frame is not followed by a rush to catch up.
    const auto due = lastPresent_ + frame;
    const auto now = std::chrono::steady_clock::now();
    if (due > now) std::this_thread::sleep_until(due);
    lastPresent_ = std::max(due, now);
  }

  void Finish() override {
    SDL_GL_MakeCurrent(window_.get(), context_.get());
    renderer_->Finish();
  }

  void PumpEvents(Engine& engine) override {
    InputQueue& queue = engine.Service<InputQueue>();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                                            event.window.event == SDL_WINDOWEVENT_RESIZED)) {
        // Done before the translator handles this event, so the events after it in the queue are
        // translated with the new sizes.
        UpdateSizes(engine);
      }
      // The flag stays set until TakeExposed reads it, however many such events arrive.
      if (event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                                            event.window.event == SDL_WINDOWEVENT_SHOWN ||
                                            event.window.event == SDL_WINDOWEVENT_RESTORED ||
                                            event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
        exposed_ = true;
      translator_.Handle(event, engine, queue);
    }
  }

  bool WaitForEvents(double seconds) override {
    // Rounded up so that a short wait does not become a busy loop: 0.0004 s gives 1 ms, not 0.
    const double milliseconds = std::ceil(std::clamp(seconds, 0.0, 10.0) * 1000.0);
    // Without an event to fill in, the event stays queued for PumpEvents.
    return SDL_WaitEventTimeout(nullptr, static_cast<int>(milliseconds)) == 1;
  }

  // Reading the flag also clears it, so each exposure is reported once.
  bool TakeExposed() override { return std::exchange(exposed_, false); }

  bool quitRequested() const override { return translator_.quitRequested(); }

  std::string Description() const override {
    // Null when no context is current; a "?" is shown then.
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return "window " + std::to_string(drawableWidth_) + " x " + std::to_string(drawableHeight_) +
           " pixels (" + SDL_GetCurrentVideoDriver() + ", " + (version ? version : "?") +
           (vsync_ ? ", vsync)" : ", paced)");
  }

 private:
  void UpdateSizes(Engine& engine) {
    sdl_video::UpdateSizes(window_.get(), translator_, engine, drawableWidth_, drawableHeight_);
  }

  // The order matters: members are destroyed last to first, so the context goes before its window,
  // and the window before the video subsystem.
  std::optional<VideoSubsystem> video_;
  std::unique_ptr<SDL_Window, WindowDeleter> window_;
  std::unique_ptr<void, ContextDeleter> context_;
  std::optional<GlRenderer> renderer_;
  FrameTarget game_{"game frame"};
  SdlEventTranslator translator_;
  int drawableWidth_ = 0, drawableHeight_ = 0;
  bool vsync_ = false;
  bool exposed_ = false;
  // When the last frame was due or, if later, shown; moved on only while pacing.
  std::chrono::steady_clock::time_point lastPresent_;
};

}  // namespace

std::unique_ptr<Display> OpenWindowDisplay(const DisplaySettings& settings, Engine& engine,
                                           GlRendererOptions options) {
  return std::make_unique<SdlWindowDisplay>(settings, engine, std::move(options));
}

}  // namespace gp
