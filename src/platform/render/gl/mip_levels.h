#pragma once
// Mipmap levels of RGBA8 pictures made on the CPU, for pictures whose sides are powers of
// two. Each level halves both sides (a side of 1 stays 1), so each of its texels is the
// mean of a 2 x 2 block of the level above (2 x 1 or 1 x 2 once a side is 1), rounded as
// Mesa's llvmpipe rounds its linear filter: the two texels of each row first, then the
// two rows, each mean rounded half up. glGenerateMipmap on llvmpipe samples every block's
// centre with weights of exactly one half, so the levels are bit for bit the ones it makes
// (tested against it), without the machine code it compiles for its first blit of each
// kind of texture (about 40 ms of CPU). Other sides sample between texels with weights
// computed in floating point; those pictures are left to glGenerateMipmap.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/render/gl/gl_api.h"

namespace gp::gl {

// Sides up to this many texels (tested against llvmpipe up to 8192).
inline constexpr int kMaxCpuMipSide = 4096;

// Whether MakeNextMipLevel makes this picture's levels: both sides powers of two, at most
// kMaxCpuMipSide.
bool MakesMipLevelsOnCpu(int width, int height);

// The level below a width x height picture: max(1, width / 2) x max(1, height / 2).
std::vector<std::uint8_t> MakeNextMipLevel(std::span<const std::uint8_t> rgba, int width,
                                           int height);

// Levels 1 to maxLevel (or to 1 x 1) of the bound GL_TEXTURE_2D from level 0's pixels,
// uploaded with glTexImage2D, or glTexSubImage2D when `sameSize` re-uses the storage.
void UploadMipLevels(int width, int height, std::span<const std::uint8_t> rgba, bool sameSize,
                     int maxLevel);

}  // namespace gp::gl
