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

// The gallery's PNG files: RGB, fast to write. A photograph of flat interface colours
// and smooth shading compresses well enough at a low level with one filter; the file
// format is the same at every level.
inline constexpr PngEncodeOptions kPhotographEncoding{1, PngRowFilters::Sub, true};

// A sprite of the whole texture, pivot at its centre, 100 pixels per unit.
std::shared_ptr<Sprite> WholeSprite(std::shared_ptr<Texture> texture);

}  // namespace gp
