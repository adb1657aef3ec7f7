/*
 * Keeps one framebuffer at the size last asked for. Bind remakes it when Holds finds another size,
 * while BindForReading and CopyInto use what is there and make nothing.
 */
#include "platform/render/gl/frame_target.h"

#include <exception>

#include "platform/engine.h"

namespace gp {

bool FrameTarget::Holds(int width, int height) const {
  return framebuffer_ && framebuffer_->Width() == width && framebuffer_->Height() == height;
}

bool FrameTarget::Bind(int width, int height) {
  if (!Holds(width, height)) {
    // The old target is freed before the new one is made, so the two never take memory together;
    // after a failure there is none.
    framebuffer_.reset();
    try {
      framebuffer_.emplace(width, height, withDepth_);
    } catch (const std::exception& e) {
      // A size that fails frame after frame is logged once, as it equals the last failed size.
      if (!failedSize_ || *failedSize_ != std::make_pair(width, height))
        Log::Error("Display: no " + name_ + " target to draw into: " + e.what());
      failedSize_ = std::make_pair(width, height);
      return false;
    }
  }
  framebuffer_->Bind();
  return true;
}

bool FrameTarget::BindForReading(int width, int height) const {
  if (!Holds(width, height)) return false;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_->Id());
  return true;
}

void FrameTarget::CopyInto(GLuint into, int intoWidth, int intoHeight) const {
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, into);
  if (!framebuffer_) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_->Id());
  const int width = framebuffer_->Width();
  const int height = framebuffer_->Height();
  // Equal sizes copy pixel for pixel; otherwise linear filtering smooths the stretch.
  const GLenum filter = width == intoWidth && height == intoHeight ? GL_NEAREST : GL_LINEAR;
  glBlitFramebuffer(0, 0, width, height, 0, 0, intoWidth, intoHeight, GL_COLOR_BUFFER_BIT, filter);
  // The blit left the source bound for reading; this binds `into` for both uses.
  glBindFramebuffer(GL_FRAMEBUFFER, into);
}

std::string FrameTarget::SizeText() const {
  if (!framebuffer_) return "no target yet";
  return std::to_string(framebuffer_->Width()) + " x " + std::to_string(framebuffer_->Height());
}

}  // namespace gp
