// The headless display: an EGL surfaceless context and two offscreen framebuffers of the
// screen's size, the game's frame and the screen composed from it.
#include <optional>
#include <string>
#include <utility>

#include "platform/render/display.h"
#include "platform/render/gl/egl_headless_context.h"
#include "platform/render/gl/frame_target.h"
#include "platform/render/gl/pixel_readback.h"

namespace gp {
namespace {

class HeadlessDisplay final : public Display {
 public:
  explicit HeadlessDisplay(GlRendererOptions options) {
    context_.emplace(GlApi::DesktopCore33);
    renderer_.emplace(std::move(options));
  }
  // GL objects go while their context is current.
  ~HeadlessDisplay() override {
    context_->MakeCurrent();
    renderer_.reset();
    game_.Reset();
    screen_.Reset();
  }

  GlRenderer* BeginDrawing(int width, int height) override {
    context_->MakeCurrent();
    return game_.Bind(width, height) ? &*renderer_ : nullptr;
  }

  GlRenderer* BeginScreen(int width, int height) override {
    context_->MakeCurrent();
    if (!game_.Holds(width, height) || !screen_.Bind(width, height)) return nullptr;
    game_.CopyInto(screen_.Id(), width, height);
    return &*renderer_;
  }

  bool ReadPixels(ScreenContent target, int width, int height,
                  std::vector<std::uint8_t>& rgba) override {
    context_->MakeCurrent();
    const FrameTarget& from = target == ScreenContent::GameOnly ? game_ : screen_;
    if (!from.BindForReading(width, height)) return false;
    gl::ReadOpaquePixels(width, height, rgba);
    return true;
  }

  bool ReadPixelRows(ScreenContent target, int width, int height, int firstRow, int rowCount,
                     std::vector<std::uint8_t>& rgba) override {
    if (firstRow < 0 || rowCount < 0 || firstRow + rowCount > height) return false;
    context_->MakeCurrent();
    const FrameTarget& from = target == ScreenContent::GameOnly ? game_ : screen_;
    if (!from.BindForReading(width, height)) return false;
    gl::ReadOpaquePixelRows(width, firstRow, rowCount, rgba);
    return true;
  }

  void Finish() override {
    context_->MakeCurrent();
    renderer_->Finish();
  }

  std::string Description() const override {
    return "headless (" + game_.SizeText() + "), " + context_->Description();
  }

 private:
  std::optional<EglHeadlessContext> context_;
  FrameTarget game_{"game frame"};
  // The views above the game's frame are drawn flat, in order (the interface's lists):
  // the screen needs no depth buffer, which saves a screen's worth of memory.
  FrameTarget screen_{"screen", false};
  std::optional<GlRenderer> renderer_;
};

}  // namespace

std::unique_ptr<Display> OpenHeadlessDisplay(GlRendererOptions options) {
  return std::make_unique<HeadlessDisplay>(std::move(options));
}

}  // namespace gp
