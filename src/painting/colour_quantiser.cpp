#include "painting/colour_quantiser.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "painting/cielab.h"
#include "painting/colour_difference.h"

namespace gp {

namespace {

// Alpha 0..1 spans the same distance as lightness 0..100.
constexpr double kAlphaWeight = 100.0;
constexpr int kMaxRounds = 48;
// Lloyd rounds stop once no centre moves further than this (CIELAB units).
constexpr double kSettled = 1e-4;
// How many members nearest its mean are tried as the colour of a cluster.
constexpr std::size_t kMedoidCandidates = 32;

using Point = std::array<double, 4>;  // L, a, b, alpha * kAlphaWeight

// SplitMix64: small, fast and the same on every platform, unlike the standard
// library's distributions.
class SeededRandom {
 public:
  explicit SeededRandom(std::uint32_t seed) : state_(0x9E3779B97F4A7C15ull ^ seed) {}
  // Uniform in [0, 1).
  double Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<double>(z >> 11) * 0x1.0p-53;
  }

 private:
  std::uint64_t state_;
};

std::uint32_t Pack(Rgba8 p) {
  return (std::uint32_t{p.r} << 24) | (std::uint32_t{p.g} << 16) | (std::uint32_t{p.b} << 8) | p.a;
}

Rgba8 Unpack(std::uint32_t v) {
  return {static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16),
          static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)};
}

Point PointOf(Rgba8 pixel) {
  const Lab lab = SrgbToLab(ToColor(pixel));
  return {lab.L, lab.a, lab.b, pixel.a / 255.0 * kAlphaWeight};
}

double Distance2(const Point& p, const Point& q) {
  double sum = 0;
  for (std::size_t k = 0; k < 4; ++k)
    sum += (p[k] - q[k]) * (p[k] - q[k]);
  return sum;
}

// The distinct visible colours of a picture with their pixel counts, by value.
struct Histogram {
  std::vector<Rgba8> colours;
  std::vector<double> counts;
};

Histogram VisibleColours(const Texture& picture) {
  std::unordered_map<std::uint32_t, std::size_t> counts;
  const auto pixels = picture.Pixels();
  for (std::size_t i = 0; i < pixels.size(); i += 4) {
    if (pixels[i + 3] == 0) continue;
    ++counts[Pack({pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]})];
  }
  std::vector<std::pair<std::uint32_t, std::size_t>> sorted(counts.begin(), counts.end());
  std::sort(sorted.begin(), sorted.end());
  Histogram histogram;
  for (const auto& [packed, count] : sorted) {
    histogram.colours.push_back(Unpack(packed));
    histogram.counts.push_back(static_cast<double>(count));
  }
  return histogram;
}

class KMeans {
 public:
  KMeans(std::vector<Point> points, std::vector<double> weights, std::size_t k)
      : points_(std::move(points)),
        weights_(std::move(weights)),
        k_(k),
        nearest2_(points_.size(), std::numeric_limits<double>::infinity()),
        cluster_(points_.size(), 0) {}

  // Greedy k-means++: each new centre is the best of a few candidates drawn with
  // probability proportional to weight times squared distance to the nearest centre.
  void Seed(SeededRandom& random) {
    centres_.push_back(points_[Draw(random, weights_)]);
    UpdateNearest(centres_.back(), nearest2_);
    const int tries = 2 + static_cast<int>(std::log(static_cast<double>(k_)));
    std::vector<double> scores(points_.size());
    while (centres_.size() < k_) {
      for (std::size_t i = 0; i < points_.size(); ++i)
        scores[i] = weights_[i] * nearest2_[i];
      std::vector<double> best;
      std::size_t chosen = 0;
      double bestPotential = std::numeric_limits<double>::infinity();
      for (int t = 0; t < tries; ++t) {
        const std::size_t candidate = Draw(random, scores);
        std::vector<double> trial = nearest2_;
        UpdateNearest(points_[candidate], trial);
        double potential = 0;
        for (std::size_t i = 0; i < points_.size(); ++i)
          potential += weights_[i] * trial[i];
        if (potential < bestPotential) {
          bestPotential = potential;
          chosen = candidate;
          best = std::move(trial);
        }
      }
      centres_.push_back(points_[chosen]);
      nearest2_ = std::move(best);
    }
  }

  // Lloyd's rounds: assign every point to its nearest centre, move every centre to the
  // weighted mean of its points; an emptied centre jumps to the worst-served point.
  void Refine() {
    for (int round = 0; round < kMaxRounds; ++round) {
      Assign();
      std::vector<Point> sums(k_, Point{});
      std::vector<double> mass(k_, 0.0);
      for (std::size_t i = 0; i < points_.size(); ++i) {
        for (std::size_t d = 0; d < 4; ++d)
          sums[cluster_[i]][d] += points_[i][d] * weights_[i];
        mass[cluster_[i]] += weights_[i];
      }
      double moved = 0;
      for (std::size_t c = 0; c < k_; ++c) {
        Point next = centres_[c];
        if (mass[c] > 0) {
          for (std::size_t d = 0; d < 4; ++d)
            next[d] = sums[c][d] / mass[c];
        } else {
          next = points_[WorstServed()];
        }
        moved = std::max(moved, Distance2(next, centres_[c]));
        centres_[c] = next;
      }
      if (moved <= kSettled * kSettled) break;
    }
    Assign();
  }

  // The colour each cluster is painted with: the member colour with the least weighted
  // sum of distances to the other members (a medoid), among the members nearest the
  // mean. Unlike the mean it is a colour of the picture, and a flat region keeps its
  // exact colour however many soft edge pixels joined its cluster.
  // Gives the member's index, or kNone for an empty cluster.
  std::vector<std::size_t> Representatives() const {
    std::vector<std::vector<std::size_t>> members(k_);
    for (std::size_t i = 0; i < points_.size(); ++i)
      members[cluster_[i]].push_back(i);
    std::vector<std::size_t> chosen(k_, kNone);
    for (std::size_t c = 0; c < k_; ++c) {
      std::vector<std::size_t>& group = members[c];
      if (group.empty()) continue;
      const std::size_t count = std::min(group.size(), kMedoidCandidates);
      const auto nearer = [&](std::size_t a, std::size_t b) {
        const double da = Distance2(points_[a], centres_[c]);
        const double db = Distance2(points_[b], centres_[c]);
        return da < db || (da == db && a < b);
      };
      std::partial_sort(group.begin(), group.begin() + static_cast<long>(count), group.end(),
                        nearer);
      double best = std::numeric_limits<double>::infinity();
      for (std::size_t k = 0; k < count; ++k) {
        const Point& candidate = points_[group[k]];
        double cost = 0;
        for (std::size_t member : group)
          cost += weights_[member] * std::sqrt(Distance2(points_[member], candidate));
        if (cost < best) {
          best = cost;
          chosen[c] = group[k];
        }
      }
    }
    return chosen;
  }

  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  const std::vector<Point>& centres() const { return centres_; }
  std::size_t ClusterOf(std::size_t point) const { return cluster_[point]; }

 private:
  std::size_t Draw(SeededRandom& random, const std::vector<double>& weights) const {
    double total = 0;
    for (double w : weights)
      total += w;
    if (!(total > 0)) return 0;
    const double target = random.Next() * total;
    double sum = 0;
    for (std::size_t i = 0; i < weights.size(); ++i) {
      sum += weights[i];
      if (target < sum) return i;
    }
    return weights.size() - 1;
  }

  void UpdateNearest(const Point& centre, std::vector<double>& nearest2) const {
    for (std::size_t i = 0; i < points_.size(); ++i)
      nearest2[i] = std::min(nearest2[i], Distance2(points_[i], centre));
  }

  void Assign() {
    for (std::size_t i = 0; i < points_.size(); ++i) {
      double best = std::numeric_limits<double>::infinity();
      for (std::size_t c = 0; c < k_; ++c) {
        const double d = Distance2(points_[i], centres_[c]);
        if (d < best) {
          best = d;
          cluster_[i] = c;
        }
      }
      nearest2_[i] = best;
    }
  }

  std::size_t WorstServed() const {
    std::size_t worst = 0;
    for (std::size_t i = 1; i < points_.size(); ++i) {
      if (weights_[i] * nearest2_[i] > weights_[worst] * nearest2_[worst]) worst = i;
    }
    return worst;
  }

  std::vector<Point> points_;
  std::vector<double> weights_;
  std::size_t k_;
  std::vector<Point> centres_;
  std::vector<double> nearest2_;
  std::vector<std::size_t> cluster_;
};

// The stored colour of a cluster centre; a visible centre never rounds to invisible.
Rgba8 ColourOf(const Point& centre) {
  const double alpha = std::clamp(centre[3] / kAlphaWeight, 0.0, 1.0);
  Rgba8 colour = ToRgba8(LabToSrgb({centre[0], centre[1], centre[2]}));
  colour.a = static_cast<std::uint8_t>(std::max(1L, std::lround(alpha * 255.0)));
  return colour;
}

// Replaces every pixel through `map`; every fully transparent pixel becomes (0, 0, 0, 0).
void Repaint(Texture& picture, const std::unordered_map<std::uint32_t, Rgba8>& map) {
  std::vector<std::uint8_t> pixels(picture.Pixels().begin(), picture.Pixels().end());
  for (std::size_t i = 0; i < pixels.size(); i += 4) {
    Rgba8 colour{};
    colour.a = 0;
    if (pixels[i + 3] != 0)
      colour = map.at(Pack({pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]}));
    pixels[i] = colour.r;
    pixels[i + 1] = colour.g;
    pixels[i + 2] = colour.b;
    pixels[i + 3] = colour.a;
  }
  picture.Reset(picture.Width(), picture.Height(), std::move(pixels));
}

}  // namespace

std::vector<Rgba8> QuantiseColours(Texture& picture, int colours, std::uint32_t seed) {
  const std::size_t k = static_cast<std::size_t>(std::clamp(colours, 1, kMaxQuantisedColours));
  Histogram histogram = VisibleColours(picture);
  std::unordered_map<std::uint32_t, Rgba8> map;
  std::vector<Rgba8> palette;
  if (histogram.colours.size() <= k) {
    for (Rgba8 colour : histogram.colours)
      map.emplace(Pack(colour), colour);
    palette = histogram.colours;
  } else {
    std::vector<Point> points;
    points.reserve(histogram.colours.size());
    for (Rgba8 colour : histogram.colours)
      points.push_back(PointOf(colour));
    KMeans clusters(std::move(points), std::move(histogram.counts), k);
    SeededRandom random(seed);
    clusters.Seed(random);
    clusters.Refine();
    std::vector<Rgba8> centreColours;
    const std::vector<std::size_t> chosen = clusters.Representatives();
    for (std::size_t c = 0; c < k; ++c) {
      centreColours.push_back(chosen[c] == KMeans::kNone ? ColourOf(clusters.centres()[c])
                                                         : histogram.colours[chosen[c]]);
    }
    std::vector<bool> used(k, false);
    for (std::size_t i = 0; i < histogram.colours.size(); ++i) {
      const std::size_t c = clusters.ClusterOf(i);
      used[c] = true;
      map.emplace(Pack(histogram.colours[i]), centreColours[c]);
    }
    for (std::size_t c = 0; c < k; ++c) {
      if (used[c] && std::find(palette.begin(), palette.end(), centreColours[c]) == palette.end())
        palette.push_back(centreColours[c]);
    }
  }
  Repaint(picture, map);
  return palette;
}

}  // namespace gp
