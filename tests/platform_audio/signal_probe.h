/*
 * Makes a sine clip and measures rendered audio, so a test can play a known tone and see how loud
 * it comes out. Rms takes both channels together, while ToneLevel picks one frequency out of the
 * left one. Both give 0 for an empty buffer.
 */
#pragma once
// Measurements of rendered interleaved stereo audio.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <vector>

#include "platform/audio.h"

namespace gp::test {

inline double Rms(const std::vector<float>& samples) {
  if (samples.empty()) return 0.0;
  double sum = 0.0;
  for (float s : samples)
    sum += static_cast<double>(s) * s;
  return std::sqrt(sum / static_cast<double>(samples.size()));
}

// Amplitude of one frequency in the left channel (Goertzel), about the sine's peak level.
inline double ToneLevel(const std::vector<float>& stereo, double frequency, int rate) {
  const std::size_t frames = stereo.size() / 2;
  if (frames == 0) return 0.0;
  const double w = 2.0 * std::numbers::pi * frequency / rate;
  const double coeff = 2.0 * std::cos(w);
  double s1 = 0.0, s2 = 0.0;
  for (std::size_t i = 0; i < frames; ++i) {
    const double s0 = stereo[2 * i] + coeff * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  const double power = s1 * s1 + s2 * s2 - coeff * s1 * s2;
  // A sine of amplitude A over N frames has a magnitude near A * N / 2: 0.5 over 1000 frames gives
  // 250, and 2 * 250 / 1000 is 0.5 again. Rounding can leave the power just below zero, hence the
  // max.
  return 2.0 * std::sqrt(std::max(power, 0.0)) / static_cast<double>(frames);
}

// A mono sine clip at 22050 Hz.
inline AudioClipPtr SineClip(double frequency, double seconds, double amplitude = 0.5) {
  constexpr int kRate = 22050;
  std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * kRate));
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    samples[i] = static_cast<std::int16_t>(
        std::lround(amplitude * 32767.0 * std::sin(2.0 * std::numbers::pi * frequency * t)));
  }
  return AudioClip::FromSamples("sine", kRate, 1, std::move(samples));
}

}  // namespace gp::test
