#pragma once
// Pictures that are not pixel art, drawn for the colour reduction tests: flat colour
// regions with anti-aliased edges, and a smooth two-way gradient.
#include <array>
#include <cmath>
#include <vector>

#include "painting/board_fixture.h"

namespace gp::testing {

// Colours far apart, the first one the background.
inline constexpr std::array<Rgba8, 8> kRegionColours = {
    Rgba8{245, 245, 240, 255}, Rgba8{220, 30, 40, 255},  Rgba8{30, 90, 200, 255},
    Rgba8{250, 200, 20, 255},  Rgba8{40, 160, 70, 255},  Rgba8{120, 50, 150, 255},
    Rgba8{30, 30, 30, 255},    Rgba8{250, 130, 170, 255}};

// The first colour as background and a disc of each other colour on a grid of cells
// `cell` pixels wide, every edge anti-aliased the way a drawing program does it: each
// pixel the average of 4 x 4 samples, in stored (sRGB) values.
inline Texture FlatRegionsPicture(const std::vector<Rgba8>& colours, int cell = 24) {
  const int kCell = cell;
  const double kRadius = cell * 0.39;
  const int discs = static_cast<int>(colours.size()) - 1;
  const int across = std::max(1, std::min(discs, 4));
  const int down = std::max(1, (discs + 3) / 4);
  Texture picture(across * kCell, down * kCell);
  for (int y = 0; y < picture.Height(); ++y) {
    for (int x = 0; x < picture.Width(); ++x) {
      double sum[3] = {0, 0, 0};
      for (int s = 0; s < 16; ++s) {
        const double px = x + (s % 4 + 0.5) / 4.0;
        const double py = y + (s / 4 + 0.5) / 4.0;
        const int cell = static_cast<int>(py) / kCell * across + static_cast<int>(px) / kCell;
        const double dx = std::fmod(px, kCell) - kCell / 2.0;
        const double dy = std::fmod(py, kCell) - kCell / 2.0;
        const bool inside = cell < discs && std::hypot(dx, dy) < kRadius;
        const Rgba8 c = colours[inside ? static_cast<std::size_t>(cell) + 1 : 0];
        sum[0] += c.r;
        sum[1] += c.g;
        sum[2] += c.b;
      }
      picture.SetPixel32(x, y,
                         Rgba8{static_cast<std::uint8_t>(std::lround(sum[0] / 16)),
                               static_cast<std::uint8_t>(std::lround(sum[1] / 16)),
                               static_cast<std::uint8_t>(std::lround(sum[2] / 16)), 255});
    }
  }
  return picture;
}

// A gradient from orange to blue across and dark to light down: a different colour at
// nearly every pixel.
inline Texture SmoothPicture(int width, int height) {
  Texture picture(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const double u = (x + 0.5) / width;
      const double v = (y + 0.5) / height;
      picture.SetPixel32(
          x, y,
          Rgba8{static_cast<std::uint8_t>(std::lround(255 * (1 - u) * v)),
                static_cast<std::uint8_t>(std::lround(40 + 120 * v)),
                static_cast<std::uint8_t>(std::lround(255 * u * (0.3 + 0.7 * v))), 255});
    }
  }
  return picture;
}

}  // namespace gp::testing
