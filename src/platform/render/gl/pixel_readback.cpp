/*
 * Copies a band of rows from the bound read framebuffer into the caller's buffer and overwrites
 * every alpha byte.
 */
#include "platform/render/gl/pixel_readback.h"

#include "platform/render/gl/gl_api.h"

namespace gp::gl {

void ReadOpaquePixels(int width, int height, std::vector<std::uint8_t>& rgba) {
  ReadOpaquePixelRows(width, 0, height, rgba);
}

void ReadOpaquePixelRows(int width, int firstRow, int rowCount, std::vector<std::uint8_t>& rgba) {
  rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(rowCount) * 4);
  // Rows arrive without padding whatever alignment was set before, matching the size above.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, firstRow, width, rowCount, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  for (std::size_t i = 3; i < rgba.size(); i += 4)
    rgba[i] = 255;
}

}  // namespace gp::gl
