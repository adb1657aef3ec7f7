#include "painting/area_downscale.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "painting/srgb.h"

namespace gp {

namespace {

// The source pixels one output pixel covers, first..first + weights.size() - 1, with
// the share of the output pixel each one fills (the shares add up to 1).
struct Coverage {
  int first = 0;
  std::vector<float> weights;
};

// Output pixel i covers [i * from, (i + 1) * from) in units of 1 / to source pixels, so
// the overlaps are whole numbers and the weights exact fractions of `from`.
std::vector<Coverage> CoverageOf(int from, int to) {
  std::vector<Coverage> spans(static_cast<std::size_t>(to));
  const std::int64_t f = from;
  const std::int64_t t = to;
  for (std::int64_t i = 0; i < t; ++i) {
    const std::int64_t begin = i * f;
    const std::int64_t end = (i + 1) * f;
    Coverage& span = spans[static_cast<std::size_t>(i)];
    span.first = static_cast<int>(begin / t);
    for (std::int64_t s = begin / t; s * t < end && s < f; ++s) {
      const std::int64_t overlap = std::min(end, (s + 1) * t) - std::max(begin, s * t);
      span.weights.push_back(
          static_cast<float>(static_cast<double>(overlap) / static_cast<double>(f)));
    }
  }
  return spans;
}

// Premultiplied linear light: red, green and blue times alpha, and alpha.
struct Linear {
  float r = 0, g = 0, b = 0, a = 0;
  void Add(const Linear& other, float weight) {
    r += other.r * weight;
    g += other.g * weight;
    b += other.b * weight;
    a += other.a * weight;
  }
};

Linear ToLinear(const std::uint8_t* rgba) {
  const float alpha = rgba[3] / 255.0f;
  return {SrgbByteToLinear(rgba[0]) * alpha, SrgbByteToLinear(rgba[1]) * alpha,
          SrgbByteToLinear(rgba[2]) * alpha, alpha};
}

void Store(const Linear& value, std::uint8_t* rgba) {
  const long alpha = std::lround(std::clamp(value.a, 0.0f, 1.0f) * 255.0f);
  if (alpha <= 0) {
    std::fill(rgba, rgba + 4, std::uint8_t{0});
    return;
  }
  rgba[0] = LinearToSrgbByte(value.r / value.a);
  rgba[1] = LinearToSrgbByte(value.g / value.a);
  rgba[2] = LinearToSrgbByte(value.b / value.a);
  rgba[3] = static_cast<std::uint8_t>(alpha);
}

}  // namespace

Texture DownscaleAreaAverage(const Texture& source, int width, int height) {
  if (source.Empty() || width < 1 || height < 1) return Texture();
  const int sourceWidth = source.Width();
  const int sourceHeight = source.Height();
  const std::vector<Coverage> columns = CoverageOf(sourceWidth, width);
  const std::vector<Coverage> rows = CoverageOf(sourceHeight, height);
  const auto w = static_cast<std::size_t>(width);
  const std::span<const std::uint8_t> pixels = source.Pixels();

  // Across first: every source row at the output width.
  std::vector<Linear> across(w * static_cast<std::size_t>(sourceHeight));
  std::vector<Linear> row(static_cast<std::size_t>(sourceWidth));
  for (int y = 0; y < sourceHeight; ++y) {
    const std::uint8_t* in = pixels.data() + static_cast<std::size_t>(y) * sourceWidth * 4;
    for (std::size_t x = 0; x < row.size(); ++x)
      row[x] = ToLinear(in + x * 4);
    Linear* out = across.data() + static_cast<std::size_t>(y) * w;
    for (std::size_t x = 0; x < w; ++x) {
      const Coverage& span = columns[x];
      for (std::size_t k = 0; k < span.weights.size(); ++k)
        out[x].Add(row[static_cast<std::size_t>(span.first) + k], span.weights[k]);
    }
  }

  // Then down: every output row from the rows it covers.
  std::vector<std::uint8_t> rgba(w * static_cast<std::size_t>(height) * 4);
  std::vector<Linear> sum(w);
  for (int y = 0; y < height; ++y) {
    std::fill(sum.begin(), sum.end(), Linear{});
    const Coverage& span = rows[static_cast<std::size_t>(y)];
    for (std::size_t k = 0; k < span.weights.size(); ++k) {
      const Linear* in = across.data() + (static_cast<std::size_t>(span.first) + k) * w;
      for (std::size_t x = 0; x < w; ++x)
        sum[x].Add(in[x], span.weights[k]);
    }
    std::uint8_t* out = rgba.data() + static_cast<std::size_t>(y) * w * 4;
    for (std::size_t x = 0; x < w; ++x)
      Store(sum[x], out + x * 4);
  }
  return Texture(width, height, std::move(rgba));
}

}  // namespace gp
