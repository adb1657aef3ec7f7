#pragma once
// Reading back the pixels of the bound read framebuffer.
#include <cstdint>
#include <vector>

namespace gp::gl {

// The width x height pixels at the origin of the bound read target, RGBA, rows bottom
// first, alpha set to 255 (a screen has no see-through pixels).
void ReadOpaquePixels(int width, int height, std::vector<std::uint8_t>& rgba);
// The same for rows firstRow .. firstRow + rowCount - 1 only.
void ReadOpaquePixelRows(int width, int firstRow, int rowCount, std::vector<std::uint8_t>& rgba);

}  // namespace gp::gl
