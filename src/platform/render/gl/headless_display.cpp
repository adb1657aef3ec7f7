// The headless display: an EGL surfaceless context and an offscreen framebuffer of the
// screen's size.
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/render/display.h"
#include "platform/render/gl/egl_headless_context.h"
#include "platform/render/gl/framebuffer.h"
#include "platform/render/gl/pixel_readback.h"

namespace gp {
namespace {

class HeadlessDisplay final : public Display {
 public:
  HeadlessDisplay() {
    context_.emplace(GlApi::DesktopCore33);
    renderer_.emplace();
  }
  // GL objects go while their context is current.
  ~HeadlessDisplay() override {
    context_->MakeCurrent();
    renderer_.reset();
    target_.reset();
  }

  GlRenderer* BeginDrawing(int width, int height) override {
    context_->MakeCurrent();
    if (!target_ || target_->Width() != width || target_->Height() != height) {
      target_.reset();
      try {
        target_.emplace(width, height);
      } catch (const std::exception& e) {
        if (!failedSize_ || *failedSize_ != std::make_pair(width, height))
          Log::Error(std::string("Headless display: no target to draw into: ") + e.what());
        failedSize_ = std::make_pair(width, height);
        return nullptr;
      }
    }
    target_->Bind();
    return &*renderer_;
  }

  bool ReadPixels(int width, int height, std::vector<std::uint8_t>& rgba) override {
    if (!target_ || target_->Width() != width || target_->Height() != height) return false;
    context_->MakeCurrent();
    target_->Bind();
    gl::ReadOpaquePixels(width, height, rgba);
    return true;
  }

  void Finish() override {
    context_->MakeCurrent();
    renderer_->Finish();
  }

  std::string Description() const override {
    std::string size =
        target_ ? std::to_string(target_->Width()) + " x " + std::to_string(target_->Height())
                : "no target yet";
    return "headless (" + size + "), " + context_->Description();
  }

 private:
  std::optional<EglHeadlessContext> context_;
  std::optional<Framebuffer> target_;
  std::optional<GlRenderer> renderer_;
  std::optional<std::pair<int, int>> failedSize_;
};

}  // namespace

std::unique_ptr<Display> OpenHeadlessDisplay() {
  return std::make_unique<HeadlessDisplay>();
}

}  // namespace gp
