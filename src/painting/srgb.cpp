/*
 * Converts between stored sRGB values and linear light with a curve that is straight near black
 * and a power function above. Decoding a byte reads a table filled from that curve on first use,
 * while encoding computes the curve each time.
 */
#include "painting/srgb.h"

#include <cmath>

namespace gp {

namespace {

double Clamp01(double value) {
  if (!(value > 0.0)) return 0.0;  // also NaN
  return value >= 1.0 ? 1.0 : value;
}

struct ByteTable {
  std::array<float, 256> linear{};
  ByteTable() {
    for (int b = 0; b < 256; ++b)
      linear[static_cast<std::size_t>(b)] = static_cast<float>(SrgbToLinear(b / 255.0));
  }
};

}  // namespace

double SrgbToLinear(double encoded) {
  const double c = Clamp01(encoded);
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double LinearToSrgb(double linear) {
  const double c = Clamp01(linear);
  return c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055;
}

float SrgbByteToLinear(std::uint8_t encoded) {
  static const ByteTable table;
  return table.linear[encoded];
}

std::uint8_t LinearToSrgbByte(double linear) {
  // Linear 0.5 encodes to about 0.7354, times 255 is 187.5 and a little more, so the byte is 188.
  return static_cast<std::uint8_t>(std::lround(LinearToSrgb(linear) * 255.0));
}

}  // namespace gp
