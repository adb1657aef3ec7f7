#pragma once
// The picture a board is made from, read and reduced as the author asks: downscaled by
// area averaging in linear light (--size, --width), then reduced to a few perceptually
// chosen colours (--colours). The exact-colour builder passes then run on the result
// unchanged. Without either it is the picture as stored, pixel art at one cube a pixel.
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/render.h"

namespace gp::board {

// The largest picture that is read for downscaling, per side and in pixels.
inline constexpr int kMaxSourceSide = 8192;
inline constexpr std::uint64_t kMaxSourcePixels = 50'000'000;

struct PictureReduction {
  int width = 0;    // --size W x H, or --width W with the height from the aspect ratio;
  int height = 0;   // 0 x 0: the picture's own size. Height 0 with a width: --width.
  int colours = 0;  // at most this many colours besides transparent; 0: every colour

  bool Resizes() const { return width > 0; }
};

// Reads a PNG or JPEG file and reduces it, the colours clustered from `seed`. The result
// fits a board (kMaxPictureSide a side); anything else is refused with a reason.
PngDecodeResult LoadBoardPicture(const std::filesystem::path& path,
                                 const PictureReduction& reduction, std::uint32_t seed);

// The size --width gives a picture of sourceWidth x sourceHeight: the height rounded to
// the nearest whole pixel, at least 1.
int HeightForWidth(int width, int sourceWidth, int sourceHeight);

}  // namespace gp::board
