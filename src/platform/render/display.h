#pragma once
// Where the renderer service draws: a GL context with two targets, the game's frame (an
// offscreen framebuffer) and the screen (an offscreen framebuffer, or a window's back
// buffer), onto which the game's frame is copied before the views above it are drawn;
// for a window, its events too.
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
  // Makes the display's context current and binds the game's target of width x height
  // pixels. nullptr when there is nothing to draw into (the failure is logged).
  virtual GlRenderer* BeginDrawing(int width, int height) = 0;
  // Copies the game's frame (width x height) onto the screen's target and binds that,
  // for the views drawn above the game. nullptr when there is no screen target.
  virtual GlRenderer* BeginScreen(int width, int height) = 0;
  // The pixels of a target, 4 bytes (RGBA) each, rows bottom first: the game's frame
  // (GameOnly), or the screen as composed last (WithOverlays). False when the target is
  // not width x height pixels.
  virtual bool ReadPixels(ScreenContent target, int width, int height,
                          std::vector<std::uint8_t>& rgba) = 0;
  // Rows firstRow .. firstRow + rowCount - 1 (row 0 at the bottom) of what ReadPixels
  // reads, into `rgba`: a screenshot written band by band never holds the whole screen.
  virtual bool ReadPixelRows(ScreenContent target, int width, int height, int firstRow,
                             int rowCount, std::vector<std::uint8_t>& rgba);
  // Shows the screen's target (a window swaps its buffers).
  virtual void Present() {}
  // Blocks until the GL has carried out everything drawn so far.
  virtual void Finish() = 0;
  // Delivers the window's events to the engine (input queue, focus, screen size).
  virtual void PumpEvents(Engine&) {}
  // Blocks until an event of the window is waiting (PumpEvents delivers it) or `seconds`
  // have passed; true when one is waiting. The one place where a frame loop sleeps while
  // nothing moves: a backend that cannot block (a browser's main loop) returns at once.
  virtual bool WaitForEvents(double /*seconds*/) { return false; }
  // True once after the window's contents were lost or uncovered: it is shown again.
  virtual bool TakeExposed() { return false; }
  virtual bool quitRequested() const { return false; }
  // e.g. "headless 1080 x 1920, 4.5 (Core Profile) Mesa ..."
  virtual std::string Description() const = 0;
};

// Both throw std::runtime_error with the reason when the display cannot be had. The
// options are those of the display's renderer.
std::unique_ptr<Display> OpenHeadlessDisplay(GlRendererOptions options = {});
// Sets the engine's screen size to the window's drawable size.
std::unique_ptr<Display> OpenWindowDisplay(const DisplaySettings& settings, Engine& engine,
                                           GlRendererOptions options = {});

}  // namespace gp
