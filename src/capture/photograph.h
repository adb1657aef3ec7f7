#pragma once
// Photographs of the screen: what the player sees, interface included, as a picture
// of the screen's size whose alpha is opaque (a 24-bit RGB picture), and how the
// gallery stores one.
#include <memory>

#include "platform/render.h"

namespace gp {

// The frame drawn last (read it after WaitForEndOfFrame), every pixel opaque. An
// empty texture when nothing can be drawn.
std::shared_ptr<Texture> TakePhotograph();

// The gallery's PNG files: RGB, written and read as fast as libpng goes. zlib's
// fastest level without row filters encodes a 1080 x 1920 frame about five times faster
// than libpng's defaults, and decodes it three times faster (no filters to undo), for
// files about 1.3 to 3 times larger (bench/README.md).
inline constexpr PngEncodeOptions kPhotographEncoding{1, PngRowFilters::None, true};

// A sprite of the whole texture, pivot at its centre, 100 pixels per unit.
std::shared_ptr<Sprite> WholeSprite(std::shared_ptr<Texture> texture);

}  // namespace gp
