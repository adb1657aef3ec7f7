/*
 * Turns a picture file into the texture a board is built from. Size limits are chosen first, then
 * the file is decoded, downscaled if a width was asked for, and last reduced in colours. A failure
 * at any stage returns a reason in place of a texture.
 */
#include "painting/board_tool/picture_reduction.h"

#include <algorithm>
#include <cmath>

#include "painting/area_downscale.h"
#include "painting/board_tool/board_commands.h"
#include "painting/colour_quantiser.h"

namespace gp::board {

int HeightForWidth(int width, int sourceWidth, int sourceHeight) {
  // Widening to double first keeps the product from overflowing int and the division from
  // truncating. At width 100, a 300 x 200 source gives 66.67, so 67; a 1000 x 2 source gives 0.2,
  // which is raised to 1.
  const double height = static_cast<double>(width) * sourceHeight / sourceWidth;
  return static_cast<int>(std::max(1.0, std::round(height)));
}

PngDecodeResult LoadBoardPicture(const std::filesystem::path& path,
                                 const PictureReduction& reduction, std::uint32_t seed) {
  PngLimits limits;
  limits.max_width = reduction.Resizes() ? kMaxSourceSide : kMaxPictureSide;
  limits.max_height = limits.max_width;
  limits.max_pixels = reduction.Resizes()
                          ? kMaxSourcePixels
                          : static_cast<std::uint64_t>(kMaxPictureSide) * kMaxPictureSide;
  PngDecodeResult picture = LoadPictureFile(path, limits);
  if (!picture.Ok()) {
    // The hint depends on the decoder's wording: if "the limit is" changes there, the hint
    // silently disappears.
    if (!reduction.Resizes() && picture.error.find("the limit is") != std::string::npos)
      picture.error += " (--size or --width downscales it)";
    return picture;
  }
  if (picture.texture->Empty()) return {nullptr, "the picture has no pixels"};

  if (reduction.Resizes()) {
    const Texture& source = *picture.texture;
    const int width = reduction.width;
    const int height = reduction.height > 0
                           ? reduction.height
                           : HeightForWidth(width, source.Width(), source.Height());
    if (height > kMaxPictureSide)
      return {nullptr, "--width " + std::to_string(width) + " gives " + std::to_string(width) +
                           " x " + std::to_string(height) + " pixels; a board is at most " +
                           std::to_string(kMaxPictureSide) + " a side"};
    auto reduced = std::make_shared<Texture>(DownscaleAreaAverage(source, width, height));
    // The downscaled texture is a new object, so the source's name is carried over by hand.
    reduced->name = source.name;
    picture.texture = std::move(reduced);
  }
  // Must come after downscaling, because averaging blends neighbouring pixels into new colours.
  if (reduction.colours > 0) QuantiseColours(*picture.texture, reduction.colours, seed);
  return picture;
}

}  // namespace gp::board
