/*
 * Computes a square test picture from gradients, a sine wave and a noise sequence with a fixed
 * seed, so a given side length repeats the same picture, and writes a picture out as PNG and JPEG.
 */
#include "photo_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <vector>

#include "../tests/support/texture_jpeg.h"

namespace gp::bench {

Texture MakePhoto(int side) {
  Texture picture(side, side);
  std::uint32_t grain = 1;
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      grain = grain * 1664525u + 1013904223u;
      // The top three bits give 0 to 7, so the noise runs from -4 to 3. One value shifts all three
      // channels of a pixel, which changes its brightness more than its hue.
      const int noise = static_cast<int>(grain >> 29) - 4;
      const double u = x / double(side), v = y / double(side);
      const double wave = 0.5 + 0.5 * std::sin(u * 9 + std::cos(v * 7) * 2);
      const auto channel = [&](double value) {
        return static_cast<std::uint8_t>(std::clamp(static_cast<int>(value) + noise, 0, 255));
      };
      picture.SetPixel32(
          x, y,
          Rgba8{channel(255 * (0.2 + 0.7 * v * wave)), channel(255 * (0.3 + 0.5 * u)),
                channel(255 * (0.9 - 0.6 * v * (1 - wave))), 255});
    }
  }
  return picture;
}

void SavePhoto(const Texture& photo, const std::filesystem::path& png,
               const std::filesystem::path& jpeg) {
  SavePngFile(png, photo);
  const std::vector<std::uint8_t> bytes = testing::EncodeJpeg(photo, {90, false, false});
  std::ofstream(jpeg, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

}  // namespace gp::bench
