#pragma once
// The reduced copy of a picture that a gallery frame keeps: a hundred full 1080 x 1920
// photographs would hold 830 MB of pixels, their quarter-size copies 52 MB, and a frame
// shows a photograph far smaller than a quarter of the screen.
#include <memory>

#include "platform/render.h"

namespace gp {

// The longest side a frame's picture keeps, in pixels.
inline constexpr int kThumbnailMaxSide = 512;

// The whole number each side is divided by so that the longer side is at most maxSide.
int ThumbnailFactor(int width, int height, int maxSide = kThumbnailMaxSide);

// The picture reduced by `factor` (each pixel the mean of a factor x factor block);
// the picture itself when the factor is 1.
std::shared_ptr<Texture> Reduce(const std::shared_ptr<Texture>& picture, int factor);

// A sprite of the whole reduced picture that shows at the original's native size
// (100 / factor pixels per unit), pivot at its centre.
std::shared_ptr<Sprite> ThumbnailSprite(const std::shared_ptr<Texture>& picture);
// The same for a picture already reduced by `factor`.
std::shared_ptr<Sprite> ReducedSprite(std::shared_ptr<Texture> reduced, int factor);

}  // namespace gp
