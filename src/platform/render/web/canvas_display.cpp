// The browser's display: the page's canvas through SDL's emscripten backend, with a WebGL 2
// (OpenGL ES 3.0) context. The game's frame is drawn into an offscreen framebuffer and
// copied onto the canvas, where the views above the game go on top. The page sizes the
// canvas's box; the canvas's pixels follow it. Each frame begins by handing the thread
// back to the browser until its next animation frame, which shows what was drawn.
#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/input/input_events.h"
#include "platform/input/sdl/sdl_event_translator.h"
#include "platform/render/display.h"
#include "platform/render/gl/frame_target.h"
#include "platform/render/gl/gl_api.h"
#include "platform/render/gl/pixel_readback.h"
#include "platform/render/sdl/sdl_video.h"

// Resolves on the page's next animation frame (the browser draws the canvas meanwhile).
// clang-format off
EM_ASYNC_JS(void, gp_wait_for_animation_frame, (), {
  await new Promise(resolve => requestAnimationFrame(resolve));
});
// clang-format on

namespace gp {
namespace {

constexpr const char* kCanvas = "#canvas";

constexpr const char* kDisplayName = "canvas display";

[[noreturn]] void Fail(const std::string& step) {
  sdl_video::Fail(kDisplayName, step);
}

using sdl_video::ContextDeleter;
using sdl_video::VideoSubsystem;
using sdl_video::WindowDeleter;

// The canvas's box on the page in CSS pixels (at least 1 x 1).
void CanvasBox(int& width, int& height) {
  double w = 0, h = 0;
  emscripten_get_element_css_size(kCanvas, &w, &h);
  width = std::max(1, static_cast<int>(std::lround(w)));
  height = std::max(1, static_cast<int>(std::lround(h)));
}

class CanvasDisplay final : public Display {
 public:
  CanvasDisplay(const DisplaySettings& settings, Engine& engine, GlRendererOptions options) {
    // Touches are delivered as finger events only.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Keys go to the game only while the page has them; the browser keeps its own.
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, kCanvas);
    video_.emplace(kDisplayName);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    int width = 0, height = 0;
    CanvasBox(width, height);
    window_.reset(SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_UNDEFINED,
                                   SDL_WINDOWPOS_UNDEFINED, width, height,
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!window_) Fail("SDL_CreateWindow");
    context_.reset(SDL_GL_CreateContext(window_.get()));
    if (!context_) Fail("SDL_GL_CreateContext (WebGL 2)");
    if (SDL_GL_MakeCurrent(window_.get(), context_.get()) != 0) Fail("SDL_GL_MakeCurrent");
    renderer_.emplace(std::move(options));
    UpdateSizes(engine);
  }
  ~CanvasDisplay() override {
    SDL_GL_MakeCurrent(window_.get(), context_.get());
    renderer_.reset();
    game_.Reset();
  }

  GlRenderer* BeginDrawing(int width, int height) override {
    return game_.Bind(width, height) ? &*renderer_ : nullptr;
  }

  // The canvas is cleared first. Once the browser has shown it, the canvas's buffer is
  // cleared by the browser before the next clear or draw into it, but a copy into it does
  // not do that first: in a frame that draws no game frame the copy would be the first
  // thing written, and the overlays' first draw would then wipe it (leaving them on black).
  GlRenderer* BeginScreen(int width, int height) override {
    if (!game_.Holds(width, height)) return nullptr;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    game_.CopyInto(0, drawableWidth_, drawableHeight_);
    return &*renderer_;
  }

  bool ReadPixels(ScreenContent target, int width, int height,
                  std::vector<std::uint8_t>& rgba) override {
    if (target == ScreenContent::GameOnly) {
      if (!game_.BindForReading(width, height)) return false;
    } else {
      // The canvas keeps what was drawn until the browser shows it: read before yielding.
      if (width != drawableWidth_ || height != drawableHeight_) return false;
      glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    }
    gl::ReadOpaquePixels(width, height, rgba);
    return true;
  }

  void Present() override { SDL_GL_SwapWindow(window_.get()); }

  void Finish() override { renderer_->Finish(); }

  // Every frame starts here: the thread goes back to the browser until its next animation
  // frame (which shows the last frame drawn and delivers the page's events), also in
  // frames that draw nothing.
  void PumpEvents(Engine& engine) override {
    gp_wait_for_animation_frame();
    int boxWidth = 0, boxHeight = 0;
    CanvasBox(boxWidth, boxHeight);
    int windowWidth = 0, windowHeight = 0;
    SDL_GetWindowSize(window_.get(), &windowWidth, &windowHeight);
    if (boxWidth != windowWidth || boxHeight != windowHeight) {
      SDL_SetWindowSize(window_.get(), boxWidth, boxHeight);
      UpdateSizes(engine);
    }
    InputQueue& queue = engine.Service<InputQueue>();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                                            event.window.event == SDL_WINDOWEVENT_RESIZED)) {
        UpdateSizes(engine);
      }
      translator_.Handle(event, engine, queue);
    }
  }

  bool quitRequested() const override { return translator_.quitRequested(); }

  std::string Description() const override {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return "canvas " + std::to_string(drawableWidth_) + " x " + std::to_string(drawableHeight_) +
           " pixels (" + (version ? version : "?") + ", " + (renderer ? renderer : "?") + ")";
  }

 private:
  void UpdateSizes(Engine& engine) {
    sdl_video::UpdateSizes(window_.get(), translator_, engine, drawableWidth_, drawableHeight_);
  }

  std::optional<VideoSubsystem> video_;
  std::unique_ptr<SDL_Window, WindowDeleter> window_;
  std::unique_ptr<void, ContextDeleter> context_;
  std::optional<GlRenderer> renderer_;
  FrameTarget game_{"game frame"};
  SdlEventTranslator translator_;
  int drawableWidth_ = 0, drawableHeight_ = 0;
};

}  // namespace

std::unique_ptr<Display> OpenWindowDisplay(const DisplaySettings& settings, Engine& engine,
                                           GlRendererOptions options) {
  return std::make_unique<CanvasDisplay>(settings, engine, std::move(options));
}

// The page has one canvas and no offscreen context of its own.
std::unique_ptr<Display> OpenHeadlessDisplay(GlRendererOptions) {
  throw std::runtime_error("the browser has no headless display; the page's canvas is the screen");
}

}  // namespace gp
