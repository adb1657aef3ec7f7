/*
 * Checks the mixer's arithmetic and bookkeeping without opening a device. Values are set in
 * decibels per group, a group's gain is its own gain multiplied by those of its parents up to
 * Master, and listeners are told after an accepted change.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio.h"

namespace gp {
namespace {

TEST(AudioMixer, StandardMixerExposesTheGameParametersAtZeroDecibels) {
  auto mixer = AudioMixer::CreateStandard();
  EXPECT_EQ(mixer->GroupNames(),
            (std::vector<std::string>{"Master", "Sound", "SeparateSource", "Music"}));
  for (const char* param : {"Master", "Sound", "SeparateSource", "Music"}) {
    // Starts at a value the mixer does not hold, so a read that succeeds without writing is
    // caught.
    float db = 123.0f;
    EXPECT_TRUE(mixer->GetFloat(param, db)) << param;
    EXPECT_EQ(db, 0.0f) << param;
  }
}

TEST(AudioMixer, SetFloatKeepsValuesInRangeAndRefusesUnknownNames) {
  auto mixer = AudioMixer::CreateStandard();
  struct Case {
    float set;
    float read;
  };
  // Values outside -80 to 20 are clamped, not refused: -200 reads back as -80 and 35 as 20. The
  // last case leaves Music at 0, which the end of the test relies on.
  for (const Case c : {Case{-80.0f, -80.0f}, Case{-12.5f, -12.5f}, Case{-200.0f, -80.0f},
                       Case{35.0f, 20.0f}, Case{0.0f, 0.0f}}) {
    float db = 1.0f;
    EXPECT_TRUE(mixer->SetFloat("Music", c.set));
    ASSERT_TRUE(mixer->GetFloat("Music", db));
    EXPECT_EQ(db, c.read) << c.set;
  }
  // A failed read must leave this 7 untouched.
  float db = 7.0f;
  EXPECT_FALSE(mixer->SetFloat("Effects", -80.0f));
  EXPECT_FALSE(mixer->GetFloat("Effects", db));
  EXPECT_EQ(db, 7.0f);
  EXPECT_FALSE(mixer->SetFloat("music", -80.0f));  // names are exact
  EXPECT_FALSE(mixer->SetFloat("Music", std::nanf("")));
  ASSERT_TRUE(mixer->GetFloat("Music", db));
  EXPECT_EQ(db, 0.0f);
}

TEST(AudioMixer, DecibelsToGain) {
  struct Case {
    float db;
    float gain;
  };
  for (const Case c :
       {Case{0.0f, 1.0f}, Case{-6.0206f, 0.5f}, Case{-20.0f, 0.1f}, Case{20.0f, 10.0f},
        Case{-79.9f, 1.0116e-4f}, Case{-80.0f, 0.0f}, Case{-500.0f, 0.0f}}) {
    // Allows 0.1% of the expected gain plus a tiny absolute margin for the zero cases. At -79.9 dB
    // the gain is still about 0.0001, and at -80 it drops to exactly 0.
    EXPECT_NEAR(AudioMixer::DecibelsToGain(c.db), c.gain, c.gain * 1e-3f + 1e-7f) << c.db;
  }
}

TEST(AudioMixer, GroupGainIncludesMaster) {
  auto mixer = AudioMixer::CreateStandard();
  mixer->SetFloat("Sound", -6.0206f);
  mixer->SetFloat("Master", -20.0f);
  // -6.0206 dB is a gain of 0.5 and -20 dB is 0.1, so Sound ends at 0.05 while Music gets Master's
  // 0.1 alone.
  EXPECT_NEAR(mixer->GroupGain("Sound"), 0.05f, 1e-4f);
  EXPECT_NEAR(mixer->GroupGain("Music"), 0.1f, 1e-4f);
  EXPECT_NEAR(mixer->GroupGain("Master"), 0.1f, 1e-4f);
  mixer->SetFloat("Master", -80.0f);
  EXPECT_EQ(mixer->GroupGain("Music"), 0.0f);
  // An unknown group counts as full gain, even with Master silent.
  EXPECT_EQ(mixer->GroupGain("Nowhere"), 1.0f);
}

TEST(AudioMixer, AddGroupNeedsAFreshNameAndAKnownParent) {
  AudioMixer mixer;
  EXPECT_TRUE(mixer.AddGroup("Effects"));
  EXPECT_TRUE(mixer.AddGroup("Clicks", "Effects"));
  EXPECT_FALSE(mixer.AddGroup("Effects"));
  EXPECT_FALSE(mixer.AddGroup("Orphan", "Missing"));
  EXPECT_FALSE(mixer.AddGroup(""));
  mixer.SetFloat("Effects", -80.0f);
  // Clicks was never changed itself; it is silenced through its parent.
  EXPECT_EQ(mixer.GroupGain("Clicks"), 0.0f);
}

TEST(AudioMixer, ListenersHearEveryChangeUntilRemoved) {
  AudioMixer mixer;
  int first = 0, second = 0;
  const auto a = mixer.AddListener([&] { ++first; });
  mixer.AddListener([&] { ++second; });
  mixer.SetFloat("Master", -3.0f);
  mixer.RemoveListener(a);
  mixer.SetFloat("Master", -4.0f);
  mixer.SetFloat("Unknown", -4.0f);  // refused: nobody is told
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 2);
}

TEST(AudioMixer, AListenerMayRemoveAnotherWhileBeingTold) {
  AudioMixer mixer;
  int later = 0;
  // Declared before the first listener, which captures it by reference and reads the id only when
  // called. That listener was added first and is told first, so it removes the other before its
  // turn.
  AudioMixer::ListenerId second = 0;
  mixer.AddListener([&] { mixer.RemoveListener(second); });
  second = mixer.AddListener([&] { ++later; });
  mixer.SetFloat("Master", -1.0f);
  EXPECT_EQ(later, 0);
}

}  // namespace
}  // namespace gp
