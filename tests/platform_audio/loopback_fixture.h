#pragma once
// A fresh loopback audio device per test; no sound card is ever touched.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/audio.h"
#include "platform/core/log.h"

namespace gp::test {

class LoopbackTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { setenv("ALSOFT_DRIVERS", "null", 1); }

  void SetUp() override {
    device_ = std::make_unique<AudioDevice>(AudioOutput::Loopback);
    ASSERT_TRUE(device_->IsLoopback());
  }

  AudioDevice& Device() { return *device_; }
  int Rate() const { return device_->SampleRate(); }
  // Renders the given time and returns what was heard.
  std::vector<float> Hear(double seconds) {
    return device_->Render(static_cast<std::size_t>(seconds * Rate()));
  }
  // Frames rendered, in steps of `step`, until the source stops (at most `limit` frames).
  std::size_t FramesUntilStopped(const AudioSource& source, std::size_t step = 32,
                                 std::size_t limit = 10 * 44100) {
    std::size_t frames = 0;
    while (source.IsPlaying() && frames < limit) {
      device_->Render(step);
      frames += step;
    }
    return frames;
  }

  LogCapture log_;
  std::unique_ptr<AudioDevice> device_;
};

}  // namespace gp::test
