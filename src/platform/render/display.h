#pragma once
// Where the renderer service draws: a GL context with a target to draw into (an
// offscreen framebuffer, or a window's back buffer) and, for a window, its events.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/render_service.h"

namespace gp {

class Display {
 public:
  virtual ~Display() = default;
  // Makes the display's context current and binds a target of width x height pixels.
  // nullptr when there is nothing to draw into (the failure is logged).
  virtual GlRenderer* BeginDrawing(int width, int height) = 0;
  // The pixels drawn into the target, 4 bytes (RGBA) each, rows bottom first. False
  // when the target is not width x height pixels.
  virtual bool ReadPixels(int width, int height, std::vector<std::uint8_t>& rgba) = 0;
  // Shows what was drawn (a window swaps its buffers).
  virtual void Present() {}
  // Blocks until the GL has carried out everything drawn so far.
  virtual void Finish() = 0;
  // Delivers the window's events to the engine (input queue, focus, screen size).
  virtual void PumpEvents(Engine&) {}
  virtual bool quitRequested() const { return false; }
  // e.g. "headless 1080 x 1920, 4.5 (Core Profile) Mesa ..."
  virtual std::string Description() const = 0;
};

// Both throw std::runtime_error with the reason when the display cannot be had.
std::unique_ptr<Display> OpenHeadlessDisplay();
// Sets the engine's screen size to the window's drawable size.
std::unique_ptr<Display> OpenWindowDisplay(const DisplaySettings& settings, Engine& engine);

}  // namespace gp
