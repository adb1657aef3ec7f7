/*
 * Exercises the sound manager's effects, separate and music sources and the short-lived objects it
 * creates for independent sounds. The fixture builds one manager per test, and the tests then call
 * its operations and read clip, loop, volume and pitch from the sources, or render audio and
 * measure tones. Timed behaviour is checked by counting frames: one frame before the deadline
 * nothing may have changed, and the next frame must show the effect. The effects operations share
 * a single source, so a later call changes what an earlier one left there, including sounds with a
 * pending stop.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <stdexcept>

#include "audio_fixture.h"

namespace gp::testing {
namespace {

using test::Rms;
using test::SineClip;

class SoundManagerTest : public AudioTest {
 protected:
  void SetUp() override {
    // The base fixture must be set up first, because the manager is created in its engine.
    AudioTest::SetUp();
    sm = &MakeSoundManager();
    // A raw shortcut to the effects source, valid only as long as the manager's object lives.
    efx = sm->efxSource.Get();
  }
  SoundManager* sm = nullptr;
  AudioSourceComponent* efx = nullptr;
};

TEST_F(SoundManagerTest, TheFactoryWiresFourSourcesTheStandardMixerAndEveryClip) {
  ASSERT_TRUE(sm->efxSource && sm->BackgroundmusicSource && sm->SeparateSource && sm->multiSource);
  ASSERT_TRUE(sm->audioMixer);
  EXPECT_EQ(sm->audioMixer->mixer()->GroupNames(),
            (std::vector<std::string>{"Master", "Sound", "SeparateSource", "Music"}));
  // Two sources share the Sound group and follow one mixer parameter, while the separate source
  // has its own group and needs a parameter of its own.
  EXPECT_EQ(sm->efxSource->outputGroup(), "Sound");
  EXPECT_EQ(sm->BackgroundmusicSource->outputGroup(), "Music");
  EXPECT_EQ(sm->SeparateSource->outputGroup(), "SeparateSource");
  EXPECT_EQ(sm->multiSource->outputGroup(), "Sound");
  for (auto* source : {sm->efxSource.Get(), sm->BackgroundmusicSource.Get(),
                       sm->SeparateSource.Get(), sm->multiSource.Get()})
    EXPECT_EQ(source->mixer(), sm->audioMixer);

  ASSERT_EQ(sm->DiamongPlacing.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(sm->DiamongPlacing[i]);
    // The clip names count from 1 and the list from 0, so entry 0 must be DiamongPlacing_1.
    EXPECT_EQ(sm->DiamongPlacing[i]->Name(), "DiamongPlacing_" + std::to_string(i + 1));
  }
  const std::vector<std::pair<AudioClipPtr, std::string>> named = {
      {sm->confetti, "confetti"},
      {sm->CloseButton, "CloseButton"},
      {sm->PlayButton, "PlayButton"},
      {sm->GalleryButton, "GalleryButton"},
      {sm->SettingsPanelButtons, "SettingsPanelButtons"},
      {sm->NumSelectionButton, "NumSelectionButton"},
      {sm->StickSelection, "StickSelection"},
      {sm->DiamondsComplete, "DiamondsComplete"},
      {sm->FinishPanelOpen, "FinishPanelOpen"},
      {sm->GemArtPlaced, "GemArtPlaced"},
      {sm->ProductMoveIn, "ProductMoveIn"},
      {sm->Capture, "Capture"}};
  for (const auto& [clip, name] : named) {
    ASSERT_TRUE(clip) << name;
    EXPECT_EQ(clip->Name(), name);
    EXPECT_GT(clip->Length(), 0.0f) << name;
  }
  EXPECT_FLOAT_EQ(sm->lowPitchRange, 0.95f);
  EXPECT_FLOAT_EQ(sm->highPitchRange, 1.05f);
  // Catches clips that failed to load but are not in the table above.
  EXPECT_EQ(CountLogStartingWith("Cannot load the sound clip"), 0);
}

TEST_F(AudioTest, TheFactorysMusicPlaysOnItsOwnAsAuthored) {
  // Nothing in this test calls a play operation, so the music found playing below was started by
  // the setup itself.
  MakeSoundManager(/*keepMusic=*/true);
  AudioSourceComponent& music = *SoundManager::instance->BackgroundmusicSource;
  EXPECT_TRUE(music.isPlaying());
  EXPECT_TRUE(music.loop());
  EXPECT_FLOAT_EQ(music.volume(), 0.5f);
  EXPECT_EQ(music.clip()->Name(), "BackgroundMusic");
  EXPECT_FALSE(SoundManager::instance->efxSource->isPlaying());
}

TEST_F(SoundManagerTest, RandomizeSfxThenPlaySingleKeepsTheDrawnPitch) {
  // Seeding, drawing and seeding again predicts what RandomizeSfx will pick. It works only while
  // the method draws the clip index first and the pitch second, with no other draw in between. The
  // upper bound of the integer range is exclusive, so 0 to 3 covers the three clips.
  engine().SeedRandom(99);
  const int k = Random::Range(0, 3);
  const float p = Random::Range(0.95f, 1.05f);
  engine().SeedRandom(99);

  efx->SetVolume(0.2f);
  sm->RandomizeSfx(sm->DiamongPlacing);
  EXPECT_EQ(efx->clip(), sm->DiamongPlacing[static_cast<std::size_t>(k)]);
  EXPECT_FALSE(efx->loop());  // as it was
  EXPECT_EQ(efx->pitch(), p);
  EXPECT_NE(efx->pitch(), 1.0f);
  EXPECT_TRUE(efx->isPlaying());
  // The volume of 0.2 set before the call has been raised to full.
  EXPECT_FLOAT_EQ(efx->volume(), 1.0f);

  engine().Step();
  sm->PlaySingle(sm->CloseButton);
  EXPECT_EQ(efx->clip(), sm->CloseButton);
  // PlaySingle resets loop and volume but not pitch, so the clip plays at the pitch drawn for the
  // one before it, and the voice being rendered must agree.
  EXPECT_EQ(efx->pitch(), p);
  EXPECT_EQ(efx->voice().Pitch(), p);
  EXPECT_TRUE(efx->isPlaying());
}

TEST_F(SoundManagerTest, RandomizeSfxDrawsEveryClipAndStaysInThePitchRange) {
  sm->lowPitchRange = 0.8f;
  sm->highPitchRange = 1.2f;
  std::set<const AudioClip*> drawn;
  // Both start outside the pitch range, on the far side, so the first draw replaces them.
  float lowest = 10, highest = 0;
  // With 300 even draws a miss is practically impossible: a given clip is left out with a chance
  // of (2/3)^300, and the lowest eighth of the range, 0.8 to 0.85, with (7/8)^300.
  for (int i = 0; i < 300; ++i) {
    sm->RandomizeSfx(sm->DiamongPlacing);
    drawn.insert(efx->clip().get());
    lowest = std::min(lowest, efx->pitch());
    highest = std::max(highest, efx->pitch());
  }
  EXPECT_EQ(drawn.size(), 3u);
  EXPECT_GE(lowest, 0.8f);
  EXPECT_LE(highest, 1.2f);
  EXPECT_LT(lowest, 0.85f);
  EXPECT_GT(highest, 1.15f);
}

TEST_F(SoundManagerTest, RandomizeSfxOfAnEmptyListFailsWithoutTouchingTheClip) {
  sm->PlaySingle(sm->CloseButton);
  // The exception must come before the clip is assigned, so the effects source keeps the one it
  // had.
  EXPECT_THROW(sm->RandomizeSfx({}), std::out_of_range);
  EXPECT_EQ(efx->clip(), sm->CloseButton);
}

TEST_F(SoundManagerTest, TwoPlaySinglesInARowTheSecondReplacesTheFirst) {
  auto low = SineClip(440.0, 1.0);
  auto high = SineClip(1000.0, 1.0);
  sm->PlaySingle(low);
  engine().Step();
  sm->PlaySingle(high);
  EXPECT_EQ(efx->clip(), high);
  EXPECT_TRUE(efx->isPlaying());
  const auto heard = Hear(0.2);
  EXPECT_GT(Tone(heard, 1000.0), 0.1);
  // The first clip is a full second long and would still be sounding if the second had been mixed
  // in rather than put in its place.
  EXPECT_LT(Tone(heard, 440.0), 1e-3);
}

TEST_F(SoundManagerTest, PlaySingleResetsLoopAndVolume) {
  efx->SetLoop(true);
  efx->SetVolume(0.3f);
  sm->PlaySingle(sm->CloseButton);
  // Both values were changed beforehand, so finding the defaults proves that PlaySingle sets them.
  EXPECT_FALSE(efx->loop());
  EXPECT_FLOAT_EQ(efx->volume(), 1.0f);
}

// PlaySingleForSec(a, 0.5): whatever plays on the effects source 0.5 s later is stopped.
struct InBetweenCase {
  const char* name;
  std::function<void(SoundManager&, const AudioClipPtr&)> op;  // at 0.2 s; null: nothing
  bool endsOnSecondClip;
  // The volume of the effects source at the moment of the stop: still 0.7 if nothing intervened, 1
  // if the second operation had reset it.
  float expectedBackup;
};

class PlaySingleForSecTest : public SoundManagerTest,
                             public ::testing::WithParamInterface<InBetweenCase> {};

TEST_P(PlaySingleForSecTest, StopsWhatPlaysAtThatMoment) {
  const InBetweenCase& c = GetParam();
  auto first = SineClip(440.0, 2.0);
  auto second = SineClip(660.0, 2.0);
  // Neither 0 nor 1, so it shows that starting the timed sound leaves the volume alone, unlike
  // PlaySingle.
  efx->SetVolume(0.7f);
  sm->PlaySingleForSec(first, 0.5f);
  EXPECT_EQ(efx->clip(), first);
  EXPECT_TRUE(efx->isPlaying());
  EXPECT_FLOAT_EQ(efx->volume(), 0.7f);  // loop and volume as they were

  engine().RunFrames(12);
  if (c.op) c.op(*sm, second);
  // Together with the 12 frames already run this ends one frame before the stop is due, so the
  // source must still play here and be silent after the next Step.
  engine().RunFrames(FramesFor(0.5) - 12 - 1);
  EXPECT_TRUE(efx->isPlaying());
  engine().Step();
  EXPECT_FALSE(efx->isPlaying());
  // Matters for PlayMulti, which turned looping on; the timed stop has to turn it off again.
  EXPECT_FALSE(efx->loop());
  EXPECT_EQ(efx->clip(), c.endsOnSecondClip ? second : first);
  EXPECT_FLOAT_EQ(sm->efxSourceVolumeBackup, c.expectedBackup);
}

// A later sound does not cancel the pending stop. The second clip lasts 2 seconds but is cut off
// about 0.3 seconds after it began.
INSTANTIATE_TEST_SUITE_P(
    Operations, PlaySingleForSecTest,
    ::testing::Values(InBetweenCase{"Nothing", nullptr, false, 0.7f},
                      InBetweenCase{"PlaySingle",
                                    [](SoundManager& s, const AudioClipPtr& c) { s.PlaySingle(c); },
                                    true, 1.0f},
                      InBetweenCase{"PlayMulti",
                                    [](SoundManager& s, const AudioClipPtr& c) { s.PlayMulti(c); },
                                    true, 1.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundManagerTest, StopPlaySingleKeepsTheVolumeAndTurnsLoopOff) {
  sm->PlayMulti(SineClip(440.0, 1.0));
  // Stopping must copy this value into the backup and still leave it on the source, so both are
  // checked.
  efx->SetVolume(0.4f);
  sm->StopPlaySingle();
  EXPECT_FALSE(efx->isPlaying());
  EXPECT_FALSE(efx->loop());
  EXPECT_FLOAT_EQ(sm->efxSourceVolumeBackup, 0.4f);
  EXPECT_FLOAT_EQ(efx->volume(), 0.4f);
}

// ---- the effects operations without a caller in the game --------------------------------

struct EfxState {
  // False means that the source still holds the clip it had before the operation.
  bool onSecondClip;
  bool playing;
  bool loop;
  float volume;
};

struct EfxCase {
  const char* name;
  bool busy;  // the effects source plays the first clip (looping, volume 0.6) or has stopped
  std::function<void(SoundManager&, const AudioClipPtr&)> op;
  EfxState expected;
};

class EfxOperationTest : public SoundManagerTest, public ::testing::WithParamInterface<EfxCase> {};

TEST_P(EfxOperationTest, LeavesTheEffectsSourceAsDescribed) {
  const EfxCase& c = GetParam();
  auto first = SineClip(440.0, 2.0);
  auto second = SineClip(660.0, 2.0);
  efx->SetClip(first);
  // Looping and a volume of 0.6 differ from what PlaySingle would set, so any reset by an
  // operation becomes visible.
  efx->SetLoop(true);
  efx->SetVolume(0.6f);
  // In the idle cases the source keeps its clip, loop and volume and simply is not playing.
  if (c.busy) efx->Play();
  c.op(*sm, second);
  EXPECT_EQ(efx->clip() == second, c.expected.onSecondClip);
  EXPECT_EQ(efx->isPlaying(), c.expected.playing);
  EXPECT_EQ(efx->loop(), c.expected.loop);
  EXPECT_FLOAT_EQ(efx->volume(), c.expected.volume);
}

using Op = std::function<void(SoundManager&, const AudioClipPtr&)>;
// These four are named because the table runs them twice, on an idle and on a busy source.
const Op kPlayMulti = [](SoundManager& s, const AudioClipPtr& c) { s.PlayMulti(c); };
const Op kAtEnd = [](SoundManager& s, const AudioClipPtr& c) { s.PlaySingleAtEnd(c); };
const Op kAtEndAndStop = [](SoundManager& s, const AudioClipPtr& c) {
  s.PlaySingleAtEndAndStop(c);
};
const Op kInDrag = [](SoundManager& s, const AudioClipPtr& c) { s.PlayMusicInDrag(c); };

// PlayMulti replaces whatever is playing, while the AtEnd and InDrag operations act only on an
// idle source and change nothing on a busy one. AtEndAndStop differs from AtEnd in turning the
// loop off and keeping the volume of 0.6. The two separate-channel entries change the volume of
// the effects source while it goes on playing.
INSTANTIATE_TEST_SUITE_P(
    Operations, EfxOperationTest,
    ::testing::Values(
        EfxCase{"PlayMultiIdle", false, kPlayMulti, {true, true, true, 1.0f}},
        EfxCase{"PlayMultiBusy", true, kPlayMulti, {true, true, true, 1.0f}},
        EfxCase{"AtEndIdle", false, kAtEnd, {true, true, true, 1.0f}},
        EfxCase{"AtEndBusy", true, kAtEnd, {false, true, true, 0.6f}},
        EfxCase{"AtEndAndStopIdle", false, kAtEndAndStop, {true, true, false, 0.6f}},
        EfxCase{"AtEndAndStopBusy", true, kAtEndAndStop, {false, true, true, 0.6f}},
        EfxCase{"InDragIdle", false, kInDrag, {true, true, true, 1.0f}},
        EfxCase{"InDragBusy", true, kInDrag, {false, true, true, 0.6f}},
        EfxCase{"InLoopOff",
                true,
                [](SoundManager& s, const AudioClipPtr&) { s.PlayMusicInLoop(false); },
                {false, true, false, 0.6f}},
        EfxCase{"StopPlayingMusicWithVolume",
                true,
                [](SoundManager& s, const AudioClipPtr&) { s.StopPlayingMusicWithVolume(); },
                {false, false, true, 0.0f}},
        EfxCase{"StopEfxWithVolume",
                true,
                [](SoundManager& s, const AudioClipPtr&) { s.StopEfxWithVolume(); },
                {false, false, true, 0.0f}},
        EfxCase{"PlayEfxWithVolume",
                true,
                [](SoundManager& s, const AudioClipPtr&) { s.PlayEfxWithVolume(); },
                {false, false, true, 1.0f}},
        EfxCase{"StopPlayingSeparateWithVolume",
                true,
                [](SoundManager& s, const AudioClipPtr&) { s.StopPlayingSeparateWithVolume(); },
                {false, true, true, 0.0f}},
        EfxCase{"StartPlayingSeparateWithVolume",
                true,
                [](SoundManager& s, const AudioClipPtr&) { s.StartPlayingSeparateWithVolume(); },
                {false, true, true, 1.0f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundManagerTest, TheSeparateChannelPlaysLoopsAndStops) {
  AudioSourceComponent& separate = *sm->SeparateSource;
  auto clip = SineClip(660.0, 1.0);
  sm->PlaySeparate(clip, true);
  EXPECT_EQ(separate.clip(), clip);
  EXPECT_TRUE(separate.loop());
  EXPECT_TRUE(separate.isPlaying());
  sm->StopPlaySeparate();
  EXPECT_FALSE(separate.isPlaying());
  EXPECT_FALSE(separate.loop());

  // Both operations end playback on the separate source, besides their effect on the effects
  // source's volume shown in the table above.
  const std::vector<std::function<void()>> stops = {
      [this] { sm->StopPlayingSeparateWithVolume(); },
      [this] { sm->StartPlayingSeparateWithVolume(); }};
  for (const auto& stop : stops) {
    // Started afresh in each round, so the second operation also meets a playing source. The loop
    // flag given here must replace the one from an earlier call.
    sm->PlaySeparate(clip, false);
    EXPECT_FALSE(separate.loop());
    EXPECT_TRUE(separate.isPlaying());
    stop();
    EXPECT_FALSE(separate.isPlaying());
  }
}

TEST_F(SoundManagerTest, BackgroundMusicOperations) {
  AudioSourceComponent& music = *sm->BackgroundmusicSource;
  sm->PlayBackgroundMusic();
  EXPECT_TRUE(music.isPlaying());
  EXPECT_FLOAT_EQ(music.volume(), 0.5f);
  sm->StopBackgroundMusic();
  EXPECT_FALSE(music.isPlaying());
  // Stopping also sets the volume to zero, so music restarted by other means would be silent until
  // the volume is set again.
  EXPECT_FLOAT_EQ(music.volume(), 0.0f);

  auto other = SineClip(1000.0, 1.0);
  // Raised from zero to a value no operation sets, to show that changing the clip leaves the
  // volume alone.
  music.SetVolume(0.3f);
  sm->ChangeBackgroundMusic(other);
  EXPECT_EQ(music.clip(), other);
  EXPECT_FLOAT_EQ(music.volume(), 0.3f);
  EXPECT_TRUE(music.loop());
}

// ---- independent sounds -----------------------------------------------------------------

TEST_F(SoundManagerTest, IndependentSoundsOverlapOnTheirOwnDefaultSources) {
  auto clip = SineClip(440.0, 0.5);
  sm->PlayIndependentSound(clip);
  sm->PlayIndependentSound(clip);
  // Each call creates its own root object with the engine's default name, which is how two copies
  // of one clip can sound together.
  EXPECT_EQ(CountRoots("New Game Object"), 2);
  for (GameObject* root : engine().RootObjects()) {
    if (root->name != "New Game Object") continue;
    auto* source = root->GetComponent<AudioSourceComponent>();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->clip(), clip);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->volume(), 1.0f);
    EXPECT_FLOAT_EQ(source->pitch(), 1.0f);
    EXPECT_FALSE(source->loop());
    // With no mixer the source is outside the Sound group, so the mixer levels do not reach it.
    EXPECT_EQ(source->mixer(), nullptr);
  }
  EXPECT_FALSE(efx->isPlaying());
}

TEST_F(SoundManagerTest, AtEffectsVolumeZeroOnlyTheRandomPitchOnePlays) {
  // Independent sounds do not play on the effects source, yet the plain kind looks at its volume
  // and creates no object at zero. The random-pitch kind ignores that volume.
  sm->StopEfxWithVolume();
  ASSERT_EQ(efx->volume(), 0.0f);
  auto clip = SineClip(440.0, 0.5);
  sm->PlayIndependentSound(clip);
  EXPECT_EQ(CountRoots("New Game Object"), 0);
  EXPECT_LT(Rms(Hear(0.1)), 1e-5);

  sm->PlayIndependentSoundRandomPitch(clip, 1.2f, 1.4f);
  // Makes sure there is exactly one object, so the lookup by name on the next line finds the right
  // one and is not null.
  ASSERT_EQ(CountRoots("New Game Object"), 1);
  auto* source = engine().Find("New Game Object")->GetComponent<AudioSourceComponent>();
  EXPECT_TRUE(source->isPlaying());
  EXPECT_GE(source->pitch(), 1.2f);
  EXPECT_LE(source->pitch(), 1.4f);
  EXPECT_GT(Rms(Hear(0.1)), 0.05);
}

struct LifetimeCase {
  const char* name;
  bool randomPitch;
};

class IndependentSoundLifetime : public SoundManagerTest,
                                 public ::testing::WithParamInterface<LifetimeCase> {};

TEST_P(IndependentSoundLifetime, TheObjectGoesAfterTheClipsNominalLength) {
  auto clip = SineClip(440.0, 0.25);
  if (GetParam().randomPitch) {
    // At pitch 2 the clip of 0.25 seconds is heard for 0.125, but the object must stay for the
    // full 0.25, because the pitch does not shorten the wait.
    sm->PlayIndependentSoundRandomPitch(clip, 2.0f, 2.0f);  // heard for half the time
  } else {
    sm->PlayIndependentSound(clip);
  }
  // The reference turns false once the object is destroyed, which a raw pointer could not show.
  Ref<GameObject> go(engine().Find("New Game Object"));
  ASSERT_TRUE(go);
  const int frames = FramesFor(clip->Length());
  // The object must outlive all but the last frame of the clip's length and be gone after one
  // more.
  engine().RunFrames(frames - 1);
  EXPECT_TRUE(go);
  engine().Step();
  EXPECT_FALSE(go);
  engine().Step();
  EXPECT_EQ(CountRoots("New Game Object"), 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, IndependentSoundLifetime,
                         ::testing::Values(LifetimeCase{"Plain", false},
                                           LifetimeCase{"RandomPitch", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundManagerTest, AnIndependentSoundWithoutAClipLeavesNoObjectBehind) {
  sm->PlayIndependentSound(nullptr);
  // The object is created even without a clip. There is no length to wait for, so two frames are
  // enough for it to disappear.
  EXPECT_EQ(CountRoots("New Game Object"), 1);
  engine().Step();
  engine().Step();
  EXPECT_EQ(CountRoots("New Game Object"), 0);
}

TEST_F(SoundManagerTest, TheRemovalRoutineRunsByItsName) {
  sm->PlayIndependentSound(SineClip(440.0, 1.0));
  // Stopping the routine by its name leaves the object in place well after its 1-second clip has
  // ended, so the name is part of the behaviour and renaming the routine breaks this test.
  sm->StopCoroutine("destroyEfxIndependentGO");
  engine().RunFor(1.5);
  EXPECT_EQ(CountRoots("New Game Object"), 1);
}

// ---- the music fade-up ------------------------------------------------------------------

struct FadeCase {
  float from;
  float to;
};

class PlaySingleIsEndedTest : public SoundManagerTest,
                              public ::testing::WithParamInterface<FadeCase> {};

TEST_P(PlaySingleIsEndedTest, DoublesTheMusicVolumeAfterTheWait) {
  AudioSourceComponent& music = *sm->BackgroundmusicSource;
  music.SetVolume(GetParam().from);
  sm->StartCoroutine(sm->PlaySingleIsEnded(0.5f));
  // Stops one frame short of the wait, when the volume must not have moved yet.
  engine().RunFrames(FramesFor(0.5) - 1);
  EXPECT_FLOAT_EQ(music.volume(), GetParam().from);
  engine().RunFrames(4);  // the wait ends, the tween is under way
  EXPECT_GT(music.volume(), GetParam().from);
  // The change is gradual: a few frames after the wait the volume lies above the start and has not
  // reached twice its value.
  EXPECT_LT(music.volume(), 2.0f * GetParam().from);
  engine().RunFrames(FramesFor(0.1));
  EXPECT_FLOAT_EQ(music.volume(), GetParam().to);
}

// 0.25 and 0.4 double exactly. 0.8 would give 1.6, so it shows that the volume ends at its upper
// limit of 1.
INSTANTIATE_TEST_SUITE_P(Volumes, PlaySingleIsEndedTest,
                         ::testing::Values(FadeCase{0.25f, 0.5f}, FadeCase{0.4f, 0.8f},
                                           FadeCase{0.8f, 1.0f}));

// ---- one instance for the whole run -----------------------------------------------------

TEST_F(AudioTest, TheFirstSoundManagerSurvivesReloadsAndDuplicatesRemoveTheirObject) {
  // Each load creates another manager, which has to notice the surviving one and give way.
  engine().AddScene("Main", [](Engine& e) { CreateSoundManager(e); });
  ASSERT_TRUE(SceneManager::LoadScene("Main"));
  engine().Step();
  SoundManager* first = SoundManager::instance.Get();
  ASSERT_NE(first, nullptr);
  // Follows the object and not just the component, so the loop can tell that the first manager's
  // object itself came through the reload.
  Ref<GameObject> firstObject(&first->gameObject());

  for (int reload = 0; reload < 2; ++reload) {
    ASSERT_TRUE(SceneManager::LoadScene("Main"));
    engine().RunFrames(2);
    EXPECT_EQ(SoundManager::instance.Get(), first);
    EXPECT_TRUE(firstObject);
    // Duplicates must remove their whole object; removing just the component would leave a second
    // root behind.
    EXPECT_EQ(CountRoots("SoundManager"), 1);
    // The music belongs to the surviving object and must not be stopped by a reload.
    EXPECT_TRUE(first->BackgroundmusicSource->isPlaying());
  }

  // An instance destroyed counts as absent: the next one takes over.
  Destroy(*firstObject);
  // No frame runs between the destruction and this call, so the instance reference has to count as
  // empty at once for the new manager to take over.
  CreateSoundManager(engine());
  ASSERT_TRUE(SoundManager::instance);
  EXPECT_NE(SoundManager::instance.Get(), first);
}

}  // namespace
}  // namespace gp::testing
