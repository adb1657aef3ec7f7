/*
 * Wraps an offscreen framebuffer with an RGBA8 colour renderbuffer and an optional depth and
 * stencil one. The constructor checks the size, allocates storage, attaches it and throws if GL
 * finds the result incomplete. ReadPixels returns the colour with the top row first. A current GL
 * context is needed throughout.
 */
#include "platform/render/gl/framebuffer.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

namespace gp {

Framebuffer::Framebuffer(int width, int height, bool withDepth) : width_(width), height_(height) {
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
  // Checked before any GL object is made; the upper limit is the driver's own.
  if (width < 1 || height < 1 || width > maxSize || height > maxSize) {
    throw std::invalid_argument("Framebuffer: size " + std::to_string(width) + " x " +
                                std::to_string(height) + " is outside 1.." +
                                std::to_string(maxSize));
  }
  colour_ = gl::MakeRenderbuffer();
  glBindRenderbuffer(GL_RENDERBUFFER, colour_.Get());
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  if (withDepth) {
    depth_ = gl::MakeRenderbuffer();
    glBindRenderbuffer(GL_RENDERBUFFER, depth_.Get());
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
  }
  glBindRenderbuffer(GL_RENDERBUFFER, 0);

  framebuffer_ = gl::MakeFramebufferObject();
  // The new framebuffer stays bound after construction, replacing the caller's binding.
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.Get());
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_.Get());
  if (withDepth) {
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              depth_.Get());
  }
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    char text[64];
    std::snprintf(text, sizeof text, "Framebuffer: incomplete (status 0x%04X)", status);
    throw std::runtime_error(text);
  }
}

void Framebuffer::Bind() const {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.Get());
}

std::vector<std::uint8_t> Framebuffer::ReadPixels() const {
  // Widened before multiplying, so the byte count is not computed in int.
  const std::size_t rowBytes = static_cast<std::size_t>(width_) * 4;
  std::vector<std::uint8_t> bottomFirst(rowBytes * height_);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_.Get());
  // Rows are packed without padding, matching rowBytes. The setting and the read binding remain
  // after the call.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bottomFirst.data());
  std::vector<std::uint8_t> topFirst(bottomFirst.size());
  for (int row = 0; row < height_; ++row) {
    // GL's first row is the bottom one: with height 3, output row 0 comes from row 2 and row 2
    // from row 0.
    std::memcpy(topFirst.data() + rowBytes * row,
                bottomFirst.data() + rowBytes * (height_ - 1 - row), rowBytes);
  }
  return topFirst;
}

}  // namespace gp
