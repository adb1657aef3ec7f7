#include "platform/render/gl/mip_levels.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace gp::gl {

namespace {

bool IsPowerOfTwo(int side) {
  return side > 0 && (side & (side - 1)) == 0;
}

// The mean of two texel bytes, rounded half up.
std::uint8_t Mean(int a, int b) {
  return static_cast<std::uint8_t>((a + b + 1) >> 1);
}

}  // namespace

bool MakesMipLevelsOnCpu(int width, int height) {
  return IsPowerOfTwo(width) && IsPowerOfTwo(height) && width <= kMaxCpuMipSide &&
         height <= kMaxCpuMipSide;
}

std::vector<std::uint8_t> MakeNextMipLevel(std::span<const std::uint8_t> rgba, int width,
                                           int height) {
  const int nextWidth = std::max(1, width / 2), nextHeight = std::max(1, height / 2);
  std::vector<std::uint8_t> next(static_cast<std::size_t>(nextWidth) * nextHeight * 4);
  const auto at = [&](int x, int y, int channel) {
    return static_cast<int>(rgba[(static_cast<std::size_t>(y) * width + x) * 4 + channel]);
  };
  for (int y = 0; y < nextHeight; ++y) {
    const int y0 = std::min(2 * y, height - 1), y1 = std::min(2 * y + 1, height - 1);
    for (int x = 0; x < nextWidth; ++x) {
      const int x0 = std::min(2 * x, width - 1), x1 = std::min(2 * x + 1, width - 1);
      std::uint8_t* out = &next[(static_cast<std::size_t>(y) * nextWidth + x) * 4];
      for (int c = 0; c < 4; ++c)
        out[c] = Mean(Mean(at(x0, y0, c), at(x1, y0, c)), Mean(at(x0, y1, c), at(x1, y1, c)));
    }
  }
  return next;
}

void UploadMipLevels(int width, int height, std::span<const std::uint8_t> rgba, bool sameSize,
                     int maxLevel) {
  std::vector<std::uint8_t> above;
  for (int index = 1; index <= maxLevel && (width > 1 || height > 1); ++index) {
    std::vector<std::uint8_t> level = MakeNextMipLevel(index == 1 ? rgba : above, width, height);
    width = std::max(1, width / 2);
    height = std::max(1, height / 2);
    if (sameSize) {
      glTexSubImage2D(GL_TEXTURE_2D, index, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE,
                      level.data());
    } else {
      glTexImage2D(GL_TEXTURE_2D, index, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   level.data());
    }
    above = std::move(level);
  }
}

}  // namespace gp::gl
