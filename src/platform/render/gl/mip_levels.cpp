#include "platform/render/gl/mip_levels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <utility>

namespace gp::gl {

namespace {

// Sides that are not powers of two, of the pictures in the content folder.
constexpr std::array kCheckedSizes = {
    PictureSize{130, 130}, PictureSize{150, 150}, PictureSize{16, 22},   PictureSize{170, 170},
    PictureSize{18, 18},   PictureSize{200, 200}, PictureSize{22, 14},   PictureSize{220, 220},
    PictureSize{24, 14},   PictureSize{260, 110}, PictureSize{270, 480}, PictureSize{384, 384},
    PictureSize{450, 550}, PictureSize{500, 750}, PictureSize{512, 320}, PictureSize{520, 120},
    PictureSize{560, 150}, PictureSize{600, 200}, PictureSize{784, 64},  PictureSize{800, 80},
    PictureSize{900, 240}, PictureSize{900, 380}};

bool IsPowerOfTwo(int side) {
  return side > 0 && (side & (side - 1)) == 0;
}

// Where a texel of the level below takes its colour from along one side: two texels of
// the level above and the weight of the second, in 1/256.
struct Tap {
  int first = 0, second = 0, weight = 0;
};

std::vector<Tap> TapsAlong(int side, int nextSide) {
  std::vector<Tap> taps(static_cast<std::size_t>(nextSide));
  const float step = 1.0f / static_cast<float>(nextSide);
  const float start = 0.5f * step;
  for (int i = 0; i < nextSide; ++i) {
    // The texel's centre in the level's coordinates (0 to 1), then in texels of the level
    // above, in 1/256 of a texel less half a texel. One rounding per statement, as
    // llvmpipe rounds: no step is fused with the next.
    const float across = i * step;
    const float coordinate = start + across;
    const float texels = coordinate * static_cast<float>(side);
    const long fixed = std::lrint(texels * 256.0f) - 128;
    const int first = static_cast<int>(fixed >> 8);
    Tap& tap = taps[static_cast<std::size_t>(i)];
    tap.first = std::clamp(first, 0, side - 1);
    tap.second = std::clamp(first + 1, 0, side - 1);
    tap.weight = static_cast<int>(fixed & 255);
  }
  return taps;
}

// a to b by weight / 256, rounded to nearest.
int Mix(int a, int b, int weight) {
  return (a + (((b - a) * weight + 128) >> 8)) & 255;
}

}  // namespace

std::span<const PictureSize> CheckedSizes() {
  return kCheckedSizes;
}

bool MakesMipLevelsOnCpu(int width, int height) {
  if (IsPowerOfTwo(width) && IsPowerOfTwo(height))
    return width <= kMaxCpuMipSide && height <= kMaxCpuMipSide;
  // std::find: the browser build's C++ library has no std::ranges::find.
  return std::find(kCheckedSizes.begin(), kCheckedSizes.end(), PictureSize{width, height}) !=
         kCheckedSizes.end();
}

std::vector<std::uint8_t> MakeNextMipLevel(std::span<const std::uint8_t> rgba, int width,
                                           int height) {
  const int nextWidth = std::max(1, width / 2), nextHeight = std::max(1, height / 2);
  const std::vector<Tap> columns = TapsAlong(width, nextWidth);
  const std::vector<Tap> rows = TapsAlong(height, nextHeight);
  std::vector<std::uint8_t> next(static_cast<std::size_t>(nextWidth) * nextHeight * 4);
  const auto at = [&](int x, int y, int channel) {
    return static_cast<int>(rgba[(static_cast<std::size_t>(y) * width + x) * 4 + channel]);
  };
  for (int y = 0; y < nextHeight; ++y) {
    const Tap& row = rows[static_cast<std::size_t>(y)];
    for (int x = 0; x < nextWidth; ++x) {
      const Tap& column = columns[static_cast<std::size_t>(x)];
      std::uint8_t* out = &next[(static_cast<std::size_t>(y) * nextWidth + x) * 4];
      for (int c = 0; c < 4; ++c) {
        const int lower =
            Mix(at(column.first, row.first, c), at(column.second, row.first, c), column.weight);
        const int upper =
            Mix(at(column.first, row.second, c), at(column.second, row.second, c), column.weight);
        out[c] = static_cast<std::uint8_t>(Mix(lower, upper, row.weight));
      }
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
