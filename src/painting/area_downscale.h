#pragma once
// Downscaling a picture by area averaging in linear light.
//
// Every output pixel is the average of the source area it covers, each source pixel
// weighted by the share of it that falls inside (so any ratio works, not only whole
// ones). Colours are averaged in linear light, weighted by alpha (premultiplied), then
// encoded back to sRGB bytes: a black and white checkerboard becomes the grey of half
// the light (188), not the stored midpoint (128), and a transparent pixel's colour does
// not bleed into its neighbours. Output pixels whose alpha rounds to 0 are (0, 0, 0, 0).
#include "platform/render.h"

namespace gp {

// `source` at width x height (each 1 or more; a larger size enlarges by the same rule).
// An empty source, or a size below 1, gives an empty texture.
Texture DownscaleAreaAverage(const Texture& source, int width, int height);

}  // namespace gp
