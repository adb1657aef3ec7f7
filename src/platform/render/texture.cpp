/*
 * Holds an image as rows of four bytes per pixel, red first, and converts between bytes and float
 * colours. Single-pixel writes and fills call BeforeWrite, change the bytes and then call
 * PixelsChanged, which raises the version. Replacing the whole image goes through Assign, which
 * checks the byte count first.
 */
#include "platform/render/texture.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace gp {

namespace {

std::uint8_t ToByte(float component) {
  if (!(component > 0.0f)) return 0;  // also NaN
  if (component >= 1.0f) return 255;
  // Rounds to nearest: 0.5 gives 127.5 and so 128. A byte turned into a float by ToColor comes
  // back unchanged.
  return static_cast<std::uint8_t>(std::lround(component * 255.0f));
}

std::size_t PixelBytes(int width, int height) {
  // Checked before the casts, which would turn a negative size into a huge one. Zero is allowed
  // and gives no bytes.
  if (width < 0 || height < 0) {
    throw std::invalid_argument("texture size must not be negative: " + std::to_string(width) +
                                " x " + std::to_string(height));
  }
  return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
}

// floor(coordinate * size) in 32-bit float, clamped to 0 .. size - 1 (size > 0).
int CoordinateToIndex(float coordinate, int size) {
  // With size 4, 0.5 gives index 2, while 1.0 gives 4 and is clamped to 3. The limits are tested
  // in float because converting an out-of-range float to int is undefined.
  const float scaled = std::floor(coordinate * static_cast<float>(size));
  if (!(scaled > 0.0f)) return 0;  // negative, zero, -inf, NaN
  if (scaled >= static_cast<float>(size - 1)) return size - 1;
  return static_cast<int>(scaled);
}

}  // namespace

Color ToColor(Rgba8 pixel) {
  return {pixel.r / 255.0f, pixel.g / 255.0f, pixel.b / 255.0f, pixel.a / 255.0f};
}

Rgba8 ToRgba8(const Color& colour) {
  return {ToByte(colour.r), ToByte(colour.g), ToByte(colour.b), ToByte(colour.a)};
}

Texture::Texture(int width, int height, Rgba8 fill)
    : width_(width), height_(height), pixels_(PixelBytes(width, height)) {
  for (std::size_t i = 0; i < pixels_.size(); i += 4) {
    pixels_[i] = fill.r;
    pixels_[i + 1] = fill.g;
    pixels_[i + 2] = fill.b;
    pixels_[i + 3] = fill.a;
  }
}

Texture::Texture(int width, int height, std::vector<std::uint8_t> rgba) {
  Assign(width, height, std::move(rgba));
}

// Coordinates outside are moved to the nearest edge: in a 4 x 3 image (5, 1) becomes (3, 1),
// offset 28. The texture must not be empty, as clamp needs an upper bound of at least 0.
std::size_t Texture::Offset(int x, int y) const {
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
          static_cast<std::size_t>(x)) *
         4;
}

Rgba8 Texture::GetPixel32(int x, int y) const {
  if (Empty()) return Rgba8{0, 0, 0, 0};
  const std::uint8_t* p = Pixels().data() + Offset(x, y);
  return {p[0], p[1], p[2], p[3]};
}

Color Texture::GetPixel(int x, int y) const {
  return ToColor(GetPixel32(x, y));
}

Color Texture::GetPixelAtUV(float u, float v) const {
  if (Empty()) return Color::Clear();
  return GetPixel(CoordinateToIndex(u, width_), CoordinateToIndex(v, height_));
}

void Texture::SetPixel(int x, int y, const Color& colour) {
  SetPixel32(x, y, ToRgba8(colour));
}

void Texture::SetPixel32(int x, int y, Rgba8 pixel) {
  // Unlike reads, writes outside are dropped, not clamped, and leave the version alone.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  BeforeWrite();
  std::uint8_t* p = pixels_.data() + Offset(x, y);
  p[0] = pixel.r;
  p[1] = pixel.g;
  p[2] = pixel.b;
  p[3] = pixel.a;
  PixelsChanged();
}

void Texture::Fill(Rgba8 pixel) {
  BeforeWrite();
  for (std::size_t i = 0; i < pixels_.size(); i += 4) {
    pixels_[i] = pixel.r;
    pixels_[i + 1] = pixel.g;
    pixels_[i + 2] = pixel.b;
    pixels_[i + 3] = pixel.a;
  }
  PixelsChanged();
}

// On a wrong byte count Assign throws, so the old image and its version stay.
void Texture::Reset(int width, int height, std::vector<std::uint8_t> rgba) {
  Assign(width, height, std::move(rgba));
  PixelsChanged();
}

void Texture::PixelsChanged() {
  ++version_;
  NoteWatchedWrite();
}

// Nothing is changed until the size check has passed. The version is left to the caller: Reset
// raises it, the constructor does not.
void Texture::Assign(int width, int height, std::vector<std::uint8_t> rgba) {
  const std::size_t expected = PixelBytes(width, height);
  if (rgba.size() != expected) {
    throw std::invalid_argument("texture of " + std::to_string(width) + " x " +
                                std::to_string(height) + " needs " + std::to_string(expected) +
                                " bytes, got " + std::to_string(rgba.size()));
  }
  width_ = width;
  height_ = height;
  pixels_ = std::move(rgba);
  file_.clear();
  released_ = false;
}

}  // namespace gp
