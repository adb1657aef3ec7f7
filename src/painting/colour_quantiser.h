#pragma once
// Reducing a picture to a few colours chosen perceptually, for boards made from
// pictures that are not pixel art.
//
// The colours are clustered with k-means in CIELAB (greedy k-means++ seeding from a
// seeded generator of our own, so a seed gives the same colours on every build), each
// distinct colour weighted by its pixel count; alpha is a fourth axis scaled to the
// range of lightness, so partly transparent pixels are reduced with their alpha. Every
// pixel then takes the colour of its cluster; there is no dithering. Fully transparent
// pixels all become (0, 0, 0, 0) and do not count toward the number of colours. A
// picture that already has no more colours than asked keeps them exactly.
#include <cstdint>
#include <vector>

#include "platform/render.h"

namespace gp {

inline constexpr int kMaxQuantisedColours = 256;

// Reduces `picture` in place to at most `colours` (1 to kMaxQuantisedColours) colours
// besides the transparent one. Returns the colours used, transparent excluded, in the
// order of the clusters. The result is a function of the picture, `colours` and `seed`.
std::vector<Rgba8> QuantiseColours(Texture& picture, int colours, std::uint32_t seed);

}  // namespace gp
