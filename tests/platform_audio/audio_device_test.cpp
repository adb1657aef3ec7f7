/*
 * Opens audio devices in their different output modes and checks what each reports, what it logs
 * and how sources behave on it. No test needs sound hardware: the output is either rendered in
 * memory or absent. The log capture belongs to the fixture, so it is in place before a test opens
 * its device.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/audio.h"
#include "platform/core/log.h"
#include "signal_probe.h"

namespace gp {
namespace {

class AudioDeviceOpening : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite, because the driver choice must be in the
  // environment before a device is opened. The last argument replaces a value already set.
  static void SetUpTestSuite() { setenv("ALSOFT_DRIVERS", "null", 1); }
  LogCapture log_;
};

TEST_F(AudioDeviceOpening, TheNullDriverFallsBackToLoopbackWithOneInfoLine) {
  AudioDevice device;
  EXPECT_TRUE(device.IsOpen());
  EXPECT_TRUE(device.IsLoopback());
  EXPECT_EQ(device.SampleRate(), 44100);
  EXPECT_EQ(device.OutputName(), "loopback");
  // Asserted rather than expected, since the next lines index the first entry.
  ASSERT_EQ(log_.Lines().size(), 1u);
  EXPECT_EQ(log_.Lines()[0].level, LogLevel::Info);
  EXPECT_EQ(log_.Lines()[0].text,
            "Audio output: loopback at 44100 Hz stereo, rendered in memory (ALSOFT_DRIVERS=null)");
}

TEST_F(AudioDeviceOpening, HeadlessAsksForLoopbackDirectly) {
  AudioDevice device(AudioOutput::Loopback);
  EXPECT_TRUE(device.IsLoopback());
  EXPECT_TRUE(
      log_.Contains("Audio output: loopback at 44100 Hz stereo, rendered in memory (headless)"));
}

TEST_F(AudioDeviceOpening, WithoutOutputSourcesKeepTheirSettingsButNeverPlay) {
  AudioDevice device(AudioOutput::None);
  EXPECT_FALSE(device.IsOpen());
  EXPECT_FALSE(device.IsLoopback());
  EXPECT_EQ(device.OutputName(), "none");
  EXPECT_EQ(log_.Texts(), std::vector<std::string>{"Audio output: none (sound is off)"});

  auto mixer = AudioMixer::CreateStandard();
  auto clip = test::SineClip(440.0, 0.2);
  AudioSource source(device);
  source.SetClip(clip);
  source.SetVolume(0.3f);
  source.SetPitch(1.2f);
  source.SetLoop(true);
  EXPECT_TRUE(source.SetOutput(mixer, "Sound"));
  source.Play();
  mixer->SetFloat("Sound", -80.0f);
  device.Advance(1.0);
  device.SetListenerGain(0.5f);

  EXPECT_FALSE(source.HasVoice());
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(source.Clip(), clip);
  EXPECT_EQ(source.Volume(), 0.3f);
  EXPECT_EQ(source.Pitch(), 1.2f);
  EXPECT_TRUE(source.Loop());
  EXPECT_EQ(source.OutputGroup(), "Sound");
  EXPECT_TRUE(device.Render(100).empty());
  EXPECT_TRUE(device.LastRendered().empty());
  EXPECT_EQ(device.ListenerGain(), 0.5f);
  // Still just the opening line: none of the calls above logged anything.
  EXPECT_EQ(log_.Lines().size(), 1u);
}

TEST_F(AudioDeviceOpening, ADefaultSourceNeedsNoDevice) {
  AudioSource source;
  source.SetClip(test::SineClip(440.0, 0.2));
  source.Play();
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_NE(source.Clip(), nullptr);
}

TEST_F(AudioDeviceOpening, AMovedDeviceKeepsItsOutput) {
  AudioDevice first(AudioOutput::Loopback);
  AudioSource source(first);
  // The source was tied to the device before the move, and its sound must now come out of the new
  // owner.
  AudioDevice second = std::move(first);
  EXPECT_TRUE(second.IsLoopback());
  EXPECT_FALSE(first.IsOpen());  // NOLINT(bugprone-use-after-move): checked on purpose
  source.SetClip(test::SineClip(440.0, 0.5));
  source.Play();
  EXPECT_GT(test::Rms(second.Render(2205)), 0.05);
}

}  // namespace
}  // namespace gp
