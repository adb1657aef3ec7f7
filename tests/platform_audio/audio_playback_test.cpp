/*
 * Plays generated sine tones on a loopback device and measures the rendered output, so what is
 * heard is checked and not only the reported state. Time passes for a source only when its device
 * renders, which makes durations repeatable and independent of the machine's speed. A level check
 * therefore renders a stretch first and then compares its loudness or the strength of one
 * frequency. After a gain change a short stretch is rendered and thrown away, so the change has
 * settled before measuring.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "loopback_fixture.h"
#include "signal_probe.h"

namespace gp {
namespace {

using test::Rms;
using test::SineClip;
using test::ToneLevel;

using AudioPlayback = test::LoopbackTest;

TEST_F(AudioPlayback, APlayingSourceIsHeardAndSilenceBeforeIt) {
  AudioSource source(Device());
  source.SetClip(SineClip(440.0, 0.5));
  // The clip is set but not started, so the output must be silent.
  EXPECT_LT(Rms(Hear(0.05)), 1e-5);
  source.Play();
  EXPECT_TRUE(source.IsPlaying());
  const auto heard = Hear(0.1);
  EXPECT_GT(Rms(heard), 0.05);
  EXPECT_GT(ToneLevel(heard, 440.0, Rate()), 0.1);
}

// The two groups play different frequencies, 440 and 1000 Hz, so each can be measured separately
// within the same mix. Looping keeps both sounding however much is rendered.
TEST_F(AudioPlayback, AMutedGroupIsSilentWhileAnotherGroupSounds) {
  auto mixer = AudioMixer::CreateStandard();
  AudioSource effects(Device());
  AudioSource music(Device());
  ASSERT_TRUE(effects.SetOutput(mixer, "Sound"));
  ASSERT_TRUE(music.SetOutput(mixer, "Music"));
  effects.SetClip(SineClip(440.0, 1.0));
  music.SetClip(SineClip(1000.0, 1.0));
  effects.SetLoop(true);
  music.SetLoop(true);
  ASSERT_TRUE(mixer->SetFloat("Sound", AudioMixer::kSilentDecibels));
  effects.Play();
  music.Play();
  Hear(0.02);  // let gain changes settle

  auto heard = Hear(0.2);
  EXPECT_TRUE(effects.IsPlaying());  // muted, not stopped
  EXPECT_LT(ToneLevel(heard, 440.0, Rate()), 1e-3);
  EXPECT_GT(ToneLevel(heard, 1000.0, Rate()), 0.1);

  // The mixer reaches sources that are already playing, both ways.
  mixer->SetFloat("Sound", 0.0f);
  mixer->SetFloat("Music", -80.0f);
  Hear(0.02);
  heard = Hear(0.2);
  EXPECT_GT(ToneLevel(heard, 440.0, Rate()), 0.1);
  EXPECT_LT(ToneLevel(heard, 1000.0, Rate()), 1e-3);
}

TEST_F(AudioPlayback, GainIsVolumeTimesGroupGain) {
  auto mixer = AudioMixer::CreateStandard();
  AudioSource source(Device());
  source.SetClip(SineClip(440.0, 2.0));
  source.SetOutput(mixer, "Sound");
  source.Play();
  Hear(0.02);
  // The reference at volume 1 and 0 dB. Later levels are compared as ratios to it, so the tone's
  // own loudness does not matter: volume 0.5 gives 0.5, and a further -6.0206 dB gives 0.5 * 0.5 =
  // 0.25.
  const double full = Rms(Hear(0.1));
  source.SetVolume(0.5f);
  Hear(0.02);
  EXPECT_NEAR(Rms(Hear(0.1)) / full, 0.5, 0.02);
  mixer->SetFloat("Sound", -6.0206f);
  Hear(0.02);
  EXPECT_NEAR(Rms(Hear(0.1)) / full, 0.25, 0.02);
  // Leaving the mixer removes the group's share only; the source's own volume of 0.5 remains.
  source.SetOutput(nullptr, "");
  Hear(0.02);
  EXPECT_NEAR(Rms(Hear(0.1)) / full, 0.5, 0.02);
  EXPECT_TRUE(source.OutputGroup().empty());
}

TEST_F(AudioPlayback, AHigherPitchFinishesTheClipEarlier) {
  auto clip = SineClip(440.0, 0.5);
  AudioSource source(Device());
  source.SetClip(clip);
  source.Play();
  const double at_one = static_cast<double>(FramesUntilStopped(source));
  EXPECT_NEAR(at_one / Rate(), clip->Length(), 0.01);

  source.SetPitch(1.05f);
  source.Play();
  const double faster = static_cast<double>(FramesUntilStopped(source));
  // Pitch scales playback speed, so the 0.5 s clip now ends after about 0.476 s.
  EXPECT_NEAR(faster / at_one, 1.0 / 1.05, 0.005);
  EXPECT_FLOAT_EQ(source.Pitch(), 1.05f);
}

TEST_F(AudioPlayback, LoopingPlaysPastTheClipLengthUntilLoopIsCleared) {
  AudioSource source(Device());
  source.SetClip(SineClip(440.0, 0.1));
  source.SetLoop(true);
  source.Play();
  // Half a second is five times the length of the clip, so only looping can keep it playing.
  Device().Advance(0.5);
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_GT(Rms(Device().LastRendered()), 0.05);
  source.SetLoop(false);
  // Clearing the loop lets the current pass run out instead of cutting it off, so at most one clip
  // length of 0.1 s remains, with 0.01 s of slack.
  EXPECT_LE(FramesUntilStopped(source), static_cast<std::size_t>(0.11 * Rate()));
}

TEST_F(AudioPlayback, StopStopsAndPlayStartsAgainFromTheBeginning) {
  auto clip = SineClip(440.0, 0.3);
  AudioSource source(Device());
  source.SetClip(clip);
  source.Play();
  Hear(0.2);
  source.Stop();
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_LT(Rms(Hear(0.1)), 1e-5);
  source.Play();
  // A restart plays the whole clip, not the remaining 0.1 s.
  EXPECT_NEAR(static_cast<double>(FramesUntilStopped(source)) / Rate(), 0.3, 0.01);
}

TEST_F(AudioPlayback, PauseHoldsThePositionAndResumeContinues) {
  AudioSource source(Device());
  source.SetClip(SineClip(440.0, 0.3));
  source.Resume();  // nothing paused: nothing happens
  EXPECT_FALSE(source.IsPlaying());
  source.Play();
  Hear(0.2);
  source.Pause();
  EXPECT_FALSE(source.IsPlaying());
  // Renders longer than the 0.1 s left in the clip. If the position moved during a pause, the clip
  // would be over before the resume.
  EXPECT_LT(Rms(Hear(0.2)), 1e-5);
  source.Resume();
  EXPECT_TRUE(source.IsPlaying());
  // 0.2 s of the 0.3 s were heard before the pause, so 0.1 s remains.
  EXPECT_NEAR(static_cast<double>(FramesUntilStopped(source)) / Rate(), 0.1, 0.01);

  // Play on a paused source starts over rather than resuming.
  source.Play();
  Hear(0.2);
  source.Pause();
  source.Play();
  EXPECT_NEAR(static_cast<double>(FramesUntilStopped(source)) / Rate(), 0.3, 0.01);
}

TEST_F(AudioPlayback, ChangingTheClipStopsTheSource) {
  auto first = SineClip(440.0, 1.0);
  AudioSource source(Device());
  source.SetClip(first);
  source.Play();
  source.SetClip(first);  // the same clip changes nothing
  EXPECT_TRUE(source.IsPlaying());
  source.SetClip(SineClip(660.0, 1.0));
  EXPECT_FALSE(source.IsPlaying());
  source.Play();
  EXPECT_GT(ToneLevel(Hear(0.1), 660.0, Rate()), 0.1);
  source.SetClip(nullptr);
  EXPECT_FALSE(source.IsPlaying());
  source.Play();  // no clip: nothing to play
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioPlayback, AdvanceFollowsTheCallersClock) {
  AudioSource source(Device());
  source.SetClip(SineClip(440.0, 0.5));
  source.Play();
  // 29 frames of 1/60 s are 0.483 s, just short of the 0.5 s clip. The next step brings the total
  // to about 0.501 s and ends it.
  for (int frame = 0; frame < 29; ++frame)
    Device().Advance(1.0 / 60.0);
  EXPECT_TRUE(source.IsPlaying());
  // One frame at 44100 Hz is 44100 / 60 = 735 sample frames, each with a left and a right value.
  EXPECT_EQ(Device().LastRendered().size(), 2u * 735u);
  Device().Advance(1.0 / 60.0 + 0.001);
  EXPECT_FALSE(source.IsPlaying());

  Device().Advance(3.0);  // only the last second is kept
  EXPECT_EQ(Device().LastRendered().size(), 2u * static_cast<std::size_t>(Rate()));
  // Negative, zero and non-finite times are ignored, so the previous rendering stays in place.
  for (double bad : {-1.0, 0.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
    Device().Advance(bad);
    EXPECT_EQ(Device().LastRendered().size(), 2u * static_cast<std::size_t>(Rate()));
  }
}

TEST_F(AudioPlayback, ListenerGainScalesTheMix) {
  AudioSource source(Device());
  source.SetClip(SineClip(440.0, 1.0));
  source.Play();
  Device().SetListenerGain(0.0f);
  Hear(0.02);
  EXPECT_LT(Rms(Hear(0.1)), 1e-5);
  EXPECT_EQ(Device().ListenerGain(), 0.0f);
  Device().SetListenerGain(1.0f);
  // The source kept playing while the listener was silent, so raising the gain is enough to hear
  // it again.
  Hear(0.02);
  EXPECT_GT(Rms(Hear(0.1)), 0.05);
}

TEST_F(AudioPlayback, AMovedSourceKeepsPlayingAndFollowingItsGroup) {
  auto mixer = AudioMixer::CreateStandard();
  std::vector<AudioSource> sources;
  sources.emplace_back(Device());
  sources[0].SetClip(SineClip(440.0, 2.0));
  sources[0].SetOutput(mixer, "Music");
  sources[0].Play();
  for (int i = 0; i < 8; ++i)
    sources.emplace_back(Device());  // reallocates: moves sources[0]
  AudioSource moved = std::move(sources[0]);
  // Destroys the moved-from source as well, which must not stop the voice that now belongs to the
  // new one.
  sources.clear();
  EXPECT_TRUE(moved.IsPlaying());
  EXPECT_EQ(moved.OutputGroup(), "Music");
  mixer->SetFloat("Music", -80.0f);
  Hear(0.02);
  EXPECT_LT(Rms(Hear(0.1)), 1e-5);
  mixer->SetFloat("Music", 0.0f);
  Hear(0.02);
  EXPECT_GT(Rms(Hear(0.1)), 0.05);

  // A gone source is no longer told of changes.
  { AudioSource gone = std::move(moved); }
  EXPECT_TRUE(mixer->SetFloat("Music", -10.0f));
  // At -10 dB a source that was still playing would be heard, so silence shows that its voice
  // ended with it.
  EXPECT_LT(Rms(Hear(0.1)), 1e-5);
}

TEST_F(AudioPlayback, AMovedFromSourceIsEmpty) {
  AudioSource source(Device());
  source.SetClip(SineClip(440.0, 0.2));
  AudioSource other = std::move(source);
  EXPECT_EQ(source.Clip(), nullptr);  // NOLINT(bugprone-use-after-move): checked on purpose
  // Calls on an emptied source are harmless and do not reach the voice that moved away.
  source.Play();
  source.SetVolume(0.2f);
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_FALSE(source.HasVoice());
  EXPECT_NE(other.Clip(), nullptr);
}

// Each device renders only its own sources, although both share one clip. Rendering one does not
// advance the other, so the second must be rendered by itself.
TEST_F(AudioPlayback, TwoDevicesMixApart) {
  AudioDevice second(AudioOutput::Loopback);
  ASSERT_TRUE(second.IsLoopback());
  auto clip = SineClip(440.0, 1.0);
  AudioSource here(Device());
  AudioSource there(second);
  here.SetClip(clip);
  there.SetClip(clip);
  here.Play();
  EXPECT_GT(Rms(Hear(0.1)), 0.05);
  EXPECT_LT(Rms(second.Render(4410)), 1e-5);
  there.Play();
  here.Stop();
  EXPECT_GT(Rms(second.Render(4410)), 0.05);
  EXPECT_LT(Rms(Hear(0.1)), 1e-5);
}

// The clip is declared outside the block, so it survives the first device. Inside the block the
// source is declared after its device and is therefore destroyed before it.
TEST_F(AudioPlayback, AClipOutlivesTheDeviceItWasPlayedOn) {
  auto clip = SineClip(440.0, 0.5);
  {
    AudioDevice first(AudioOutput::Loopback);
    AudioSource source(first);
    source.SetClip(clip);
    source.Play();
    EXPECT_GT(Rms(first.Render(2205)), 0.05);
  }
  AudioSource source(Device());
  source.SetClip(clip);
  source.Play();
  EXPECT_GT(Rms(Hear(0.05)), 0.05);
}

// Volume stays within 0 to 1 and pitch within 0 to 3, with values outside moved to the nearer end.
TEST_F(AudioPlayback, SettingsAreKeptAndClamped) {
  AudioSource source(Device());
  source.SetVolume(2.0f);
  EXPECT_EQ(source.Volume(), 1.0f);
  source.SetVolume(-1.0f);
  EXPECT_EQ(source.Volume(), 0.0f);
  source.SetVolume(std::nanf(""));
  EXPECT_EQ(source.Volume(), 0.0f);
  source.SetPitch(5.0f);
  EXPECT_EQ(source.Pitch(), 3.0f);
  source.SetPitch(-1.0f);
  EXPECT_EQ(source.Pitch(), 0.0f);
  EXPECT_FALSE(source.SetOutput(AudioMixer::CreateStandard(), "Nope"));
  // The unknown group name also keeps the mixer from being attached.
  EXPECT_EQ(source.OutputMixer(), nullptr);
  // A source on an open device holds a voice even before it has a clip or has played.
  EXPECT_TRUE(source.HasVoice());
}

}  // namespace
}  // namespace gp
