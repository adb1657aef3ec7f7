#pragma once
// An offscreen render target: a GL framebuffer object with an RGBA8 colour buffer and,
// unless asked to go without, a 24-bit depth buffer. Needs a current GL context to be made, used
// and destroyed.
#include <cstdint>
#include <vector>

#include "platform/render/gl/gl_handles.h"

namespace gp {

class Framebuffer {
 public:
  // Throws std::invalid_argument for a size below 1 or above what the GL allows, and
  // std::runtime_error when the GL reports the framebuffer incomplete. Without a depth
  // buffer every depth test passes (a target for views drawn flat, in order).
  Framebuffer(int width, int height, bool withDepth = true);
  Framebuffer(Framebuffer&&) noexcept = default;
  Framebuffer& operator=(Framebuffer&&) noexcept = default;

  int Width() const { return width_; }
  int Height() const { return height_; }
  // Makes this the target of drawing (GlRenderer::Draw draws into the bound target).
  void Bind() const;
  // The GL name of the framebuffer object (to copy from or into it).
  GLuint Id() const { return framebuffer_.Get(); }
  // Waits for drawing to finish and returns the pixels: 4 bytes (RGBA) per pixel,
  // rows TOP first (row 0 is the top of the picture), no padding.
  std::vector<std::uint8_t> ReadPixels() const;

 private:
  int width_ = 0;
  int height_ = 0;
  gl::FramebufferObject framebuffer_;
  gl::Renderbuffer colour_;
  gl::Renderbuffer depth_;
};

}  // namespace gp
