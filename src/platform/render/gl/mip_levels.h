#pragma once
// Mipmap levels of RGBA8 pictures made on the CPU, bit for bit the ones Mesa's llvmpipe
// makes with glGenerateMipmap, without the machine code llvmpipe compiles for its first
// blit of each kind of texture (about 40 to 50 ms of CPU each).
//
// Each level is max(1, width / 2) x max(1, height / 2). llvmpipe makes it with a blit:
// the centre of each texel of the level is mapped into the level above in 32-bit floating
// point (the rectangle's interpolated coordinate times the side), rounded to 1/256 of a
// texel, and the four texels around it are mixed with 8-bit weights, the two texels of
// each row first, then the two rows, each mix rounded to nearest. When both sides are
// powers of two every weight is exactly one half and no rounding of the coordinates can
// matter; for other sides the coordinates land between texels, and llvmpipe's own
// floating-point steps are not all known here, so those are made on the CPU only for the
// sizes in kCheckedSizes, which a test compares with llvmpipe's levels. Every other
// picture is left to glGenerateMipmap.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/render/gl/gl_api.h"

namespace gp::gl {

// Power-of-two sides up to this many texels (tested against llvmpipe up to 8192).
inline constexpr int kMaxCpuMipSide = 4096;

struct PictureSize {
  int width = 0, height = 0;
  friend bool operator==(const PictureSize&, const PictureSize&) = default;
};

// The sizes of the content's pictures whose sides are not powers of two.
std::span<const PictureSize> CheckedSizes();

// Whether MakeNextMipLevel makes this picture's levels: both sides powers of two up to
// kMaxCpuMipSide, or a size of CheckedSizes().
bool MakesMipLevelsOnCpu(int width, int height);

// The level below a width x height picture.
std::vector<std::uint8_t> MakeNextMipLevel(std::span<const std::uint8_t> rgba, int width,
                                           int height);

// Levels 1 to maxLevel (or to 1 x 1) of the bound GL_TEXTURE_2D from level 0's pixels,
// uploaded with glTexImage2D, or glTexSubImage2D when `sameSize` re-uses the storage.
void UploadMipLevels(int width, int height, std::span<const std::uint8_t> rgba, bool sameSize,
                     int maxLevel);

}  // namespace gp::gl
