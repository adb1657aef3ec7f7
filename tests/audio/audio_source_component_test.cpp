/*
 * Checks the audio source component from its settings through to the sound that comes out, then
 * clips and mixers as assets that are loaded, saved with object trees, and refused when malformed.
 * The fixture's loopback device renders the mix into memory, so some tests measure loudness with
 * Hear and Rms, while others ask only isPlaying. Engine time is moved by RunFor, and Hear asks the
 * device itself for samples. The saving tests write an object tree to JSON and load it into the
 * same engine, so each loaded copy lives beside its original.
 */
#include <gtest/gtest.h>

#include "audio_fixture.h"
#include "platform/engine.h"
#include "platform/files.h"

namespace gp::testing {
namespace {

using test::Rms;
using test::SineClip;

using AudioSourceComponentTest = AudioTest;

// The component is built on its own, outside any game object, so these getters must work without
// one. Play-on-awake starts as true, which the next test relies on without setting it.
TEST_F(AudioSourceComponentTest, ANewSourceHasAnEnginesDefaults) {
  AudioSourceComponent source;
  EXPECT_FLOAT_EQ(source.volume(), 1.0f);
  EXPECT_FLOAT_EQ(source.pitch(), 1.0f);
  EXPECT_FALSE(source.loop());
  EXPECT_TRUE(source.playOnAwake());
  EXPECT_EQ(source.clip(), nullptr);
  EXPECT_EQ(source.mixer(), nullptr);
  EXPECT_TRUE(source.outputGroup().empty());
}

// No frames are run here and the clip lasts 2 s, so a stop can come only from the switch just
// made: first the component's own, then its game object's.
TEST_F(AudioSourceComponentTest, PlayOnAwakeStartsTheClipWheneverTheSourceIsEnabled) {
  GameObject& tmpl = engine().CreateTemplate("Speaker");
  tmpl.AddComponent<AudioSourceComponent>().SetClip(SineClip(440.0, 2.0));
  GameObject& copy = Instantiate(tmpl);
  auto& source = *copy.GetComponent<AudioSourceComponent>();
  EXPECT_TRUE(source.isPlaying());

  source.SetEnabled(false);
  EXPECT_FALSE(source.isPlaying());
  source.SetEnabled(true);
  EXPECT_TRUE(source.isPlaying());
  copy.SetActive(false);
  EXPECT_FALSE(source.isPlaying());
  copy.SetActive(true);
  EXPECT_TRUE(source.isPlaying());

  // Changed on the template and tried on a fresh copy, because the flag takes effect when a source
  // becomes enabled, not while it is already playing.
  tmpl.GetComponent<AudioSourceComponent>()->SetPlayOnAwake(false);
  EXPECT_FALSE(Instantiate(tmpl).GetComponent<AudioSourceComponent>()->isPlaying());
}

// Play on a disabled source is answered with a single log line and no playback; it does not enable
// the source.
TEST_F(AudioSourceComponentTest, ADisabledSourceDoesNotPlay) {
  auto& source = engine().CreateGameObject("S").AddComponent<AudioSourceComponent>();
  source.SetClip(SineClip(440.0, 1.0));
  source.SetEnabled(false);
  source.Play();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(log().Count("Can not play a disabled audio source"), 1u);
}

// The 0.5 s clip is still playing at 0.45 s and has ended by 0.55 s. With looping on, 1.2 s is
// more than two full passes, so only the loop can explain a source that still plays.
TEST_F(AudioSourceComponentTest, PlayingFollowsTheEnginesClock) {
  auto& source = engine().CreateGameObject("S").AddComponent<AudioSourceComponent>();
  source.SetClip(SineClip(440.0, 0.5));
  source.Play();
  engine().RunFor(0.45);
  EXPECT_TRUE(source.isPlaying());
  engine().RunFor(0.1);
  EXPECT_FALSE(source.isPlaying());

  source.SetLoop(true);
  source.Play();
  engine().RunFor(1.2);
  EXPECT_TRUE(source.isPlaying());
}

// Volume is held to 0..1 and pitch to 0..3: 1.5 becomes 1, -1 becomes 0 and 4 becomes 3.
TEST_F(AudioSourceComponentTest, SettingsReachTheVoiceWithinTheirRanges) {
  auto& source = engine().CreateGameObject("S").AddComponent<AudioSourceComponent>();
  source.SetVolume(1.5f);
  source.SetPitch(-1.0f);
  source.SetLoop(true);
  EXPECT_FLOAT_EQ(source.volume(), 1.0f);
  EXPECT_FLOAT_EQ(source.pitch(), 0.0f);
  // NaN fails every comparison, so a plain range check could let it through to the mix. The volume
  // must read 1 afterwards.
  source.SetVolume(std::nanf(""));
  source.SetPitch(4.0f);
  EXPECT_FLOAT_EQ(source.volume(), 1.0f);
  EXPECT_FLOAT_EQ(source.pitch(), 3.0f);
  // The voice holds the limited values although no clip was set and nothing was played.
  EXPECT_FLOAT_EQ(source.voice().Volume(), 1.0f);
  EXPECT_FLOAT_EQ(source.voice().Pitch(), 3.0f);
  EXPECT_TRUE(source.voice().Loop());
}

TEST_F(AudioSourceComponentTest, TheMixerGroupShapesWhatIsHeard) {
  auto mixer = AudioMixerAsset::CreateStandard();
  auto& source = engine().CreateGameObject("S").AddComponent<AudioSourceComponent>();
  // An unknown group is refused as a whole: the call returns false and the mixer is not attached
  // either.
  EXPECT_FALSE(source.SetOutput(mixer, "Nowhere"));
  EXPECT_EQ(source.mixer(), nullptr);
  ASSERT_TRUE(source.SetOutput(mixer, "Sound"));
  source.SetClip(SineClip(440.0, 2.0));
  source.SetLoop(true);
  source.Play();
  // The loudness with all groups at their starting levels, kept as the reference for the
  // half-level check at the end.
  const double full = Rms(Hear(0.1));
  EXPECT_GT(full, 0.05);
  // -80 dB counts as silence. The source goes on playing, because a mute changes only the gain.
  mixer->SetFloat("Sound", -80.0f);
  EXPECT_LT(Rms(Hear(0.1)), 1e-5);
  EXPECT_TRUE(source.isPlaying());
  // Sound goes back to 0 dB first, so that only Master lowers the level. -6.0206 dB is a factor of
  // 10^(-6.0206/20) = 0.5, and the source, routed to Sound, must follow its parent group.
  mixer->SetFloat("Sound", 0.0f);
  mixer->SetFloat("Master", -6.0206f);
  EXPECT_NEAR(Rms(Hear(0.1)) / full, 0.5, 0.02);
}

// A clip without samples has length 0, and playing it is neither an error nor a warning.
TEST_F(AudioSourceComponentTest, AnEmptyClipPlaysNothingAndLogsNothing) {
  auto& source = engine().CreateGameObject("S").AddComponent<AudioSourceComponent>();
  source.SetClip(std::make_shared<AudioClip>());
  source.Play();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_FLOAT_EQ(source.clip()->Length(), 0.0f);
  // The line about opening the device is the one kind allowed. Comparing it with the total holds
  // whether or not the device has been opened by now.
  EXPECT_EQ(log().Lines().size(), static_cast<std::size_t>(CountLogStartingWith("Audio output: ")));
}

// Both calls must return the same object. One log line in all shows that the second call opened
// nothing.
TEST_F(AudioSourceComponentTest, TheServiceOpensOneLoopbackDevice) {
  AudioDevice& first = device();
  EXPECT_TRUE(first.IsLoopback());
  EXPECT_EQ(&device(), &first);
  EXPECT_EQ(CountLogStartingWith("Audio output: loopback at 44100 Hz"), 1);
  EXPECT_EQ(log().Lines().size(), 1u);
}

// ---- clips and mixers as assets of saved files -------------------------------------------

TEST_F(AudioSourceComponentTest, AContentClipLoadsAsAnAsset) {
  auto clip = LoadSoundClip(engine(), "SettingsPanelButtons");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->Name(), "SettingsPanelButtons");
  EXPECT_EQ(clip->sourcePath, "sounds/SettingsPanelButtons.wav");
  EXPECT_EQ(clip->SampleRate(), 22050);
  // 0.08 s at 22050 Hz is 1764 samples; the tolerance of 0.0001 s is about two of them.
  EXPECT_NEAR(clip->Length(), 0.08f, 1e-4f);
  // Compares pointers: a second load returns the clip already in memory.
  EXPECT_EQ(LoadSoundClip(engine(), "SettingsPanelButtons"), clip);  // shared

  // A missing file gives null and one log line, so callers have to check the result.
  EXPECT_EQ(LoadSoundClip(engine(), "NoSuchSound"), nullptr);
  EXPECT_EQ(CountLogStartingWith("Cannot load the sound clip sounds/NoSuchSound.wav: "), 1);
}

// Saves the template and loads it back as live objects, so the copy wakes up: it becomes the
// shared instance and its music starts.
TEST_F(AudioSourceComponentTest, TheSoundManagerTemplateSavesAndLoadsBack) {
  GameObject& original = CreateSoundManagerTemplate(engine());
  const std::string json = SaveObjectTrees(engine(), {&original});
  EXPECT_NE(json.find(R"("type":"AudioClip")"), std::string::npos);
  // Clips that came from content are saved as a file path; the mixer is written out with its
  // groups.
  EXPECT_NE(json.find(R"("file":"sounds/DiamongPlacing_2.wav")"), std::string::npos);
  EXPECT_NE(json.find(R"("type":"AudioMixer")"), std::string::npos);
  EXPECT_NE(json.find(R"({"name":"SeparateSource","parent":"Master","volume":0.0})"),
            std::string::npos);

  ObjectFileResult loaded = LoadObjectTrees(engine(), json, /*asTemplates=*/false);
  ASSERT_TRUE(loaded.Ok()) << loaded.error;
  auto* manager = loaded.root()->GetComponent<SoundManager>();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(SoundManager::instance.Get(), manager);
  ASSERT_EQ(manager->DiamongPlacing.size(), 3u);
  EXPECT_EQ(manager->DiamongPlacing[2]->Name(), "DiamongPlacing_3");
  EXPECT_EQ(manager->Capture->Name(), "Capture");
  ASSERT_TRUE(manager->efxSource && manager->SeparateSource);
  // References inside the file must lead to the loaded objects, not to the original template,
  // which still exists in this engine.
  EXPECT_EQ(&manager->efxSource->gameObject().transform().parent()->gameObject(), loaded.root());
  EXPECT_EQ(manager->efxSource->mixer(), manager->audioMixer);  // one mixer for the file
  EXPECT_EQ(manager->SeparateSource->outputGroup(), "SeparateSource");
  EXPECT_TRUE(manager->BackgroundmusicSource->isPlaying());
  EXPECT_TRUE(manager->BackgroundmusicSource->loop());

  // The loaded mixer is live: muting "Sound" silences the effects source.
  manager->BackgroundmusicSource->Stop();
  // The music had to stop first, since it could keep the level above the silence limit with the
  // effects muted.
  manager->PlayMulti(SineClip(440.0, 1.0));
  EXPECT_GT(Rms(Hear(0.1)), 0.05);
  manager->audioMixer->SetFloat("Sound", -80.0f);
  EXPECT_LT(Rms(Hear(0.1)), 1e-5);
}

// Nothing here comes from a content file, so the samples and groups must travel inside the JSON.
// Each source setting differs from its default, so a field lost on the way would show.
TEST_F(AudioSourceComponentTest, ClipsAndMixersWithoutAFileAreSavedInline) {
  auto mixer = std::make_shared<AudioMixerAsset>();
  // Fx is added first so that it exists when Clicks names it as its parent.
  ASSERT_TRUE(mixer->mixer()->AddGroup("Fx"));
  ASSERT_TRUE(mixer->mixer()->AddGroup("Clicks", "Fx"));
  mixer->SetFloat("Clicks", -12.5f);
  GameObject& tmpl = engine().CreateTemplate("Speaker");
  auto& source = tmpl.AddComponent<AudioSourceComponent>();
  // Six values in two channels make three frames. They include both ends of the 16-bit range,
  // where a sign or rounding slip would show.
  auto clip = AudioClip::FromSamples("blip", 8000, 2, {1, -1, 32767, -32768, 0, 5});
  source.SetClip(clip);
  source.SetOutput(mixer, "Clicks");
  source.SetVolume(0.25f);
  source.SetPitch(1.5f);
  source.SetLoop(true);
  source.SetPlayOnAwake(false);

  // Loaded as a template again, so the copy stays as it was saved.
  ObjectFileResult loaded =
      LoadObjectTrees(engine(), SaveObjectTrees(engine(), {&tmpl}), /*asTemplates=*/true);
  ASSERT_TRUE(loaded.Ok()) << loaded.error;
  auto* copy = loaded.root()->GetComponent<AudioSourceComponent>();
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy->clip(), nullptr);
  EXPECT_EQ(copy->clip()->Name(), "blip");
  EXPECT_EQ(copy->clip()->SampleRate(), 8000);
  EXPECT_EQ(copy->clip()->Channels(), 2);
  EXPECT_EQ(copy->clip()->Samples(), clip->Samples());
  EXPECT_FLOAT_EQ(copy->volume(), 0.25f);
  EXPECT_FLOAT_EQ(copy->pitch(), 1.5f);
  EXPECT_TRUE(copy->loop());
  EXPECT_FALSE(copy->playOnAwake());
  ASSERT_NE(copy->mixer(), nullptr);
  EXPECT_EQ(copy->outputGroup(), "Clicks");
  EXPECT_EQ(copy->mixer()->mixer()->GroupParent("Clicks"), "Fx");
  float decibels = 0;
  ASSERT_TRUE(copy->mixer()->GetFloat("Clicks", decibels));
  EXPECT_FLOAT_EQ(decibels, -12.5f);
}

// One malformed file. The asset and fields texts are pasted into the JSON as they stand, so each
// must be a complete object.
struct BadFieldsCase {
  const char* name;
  // Also becomes the end of the test's name, so it may hold only letters, digits and underscores
  // and must be unique.
  const char* asset;   // the asset entry
  const char* fields;  // the source's fields
  const char* why;     // part of the error
};

class BadAudioFields : public AudioSourceComponentTest,
                       public ::testing::WithParamInterface<BadFieldsCase> {};

TEST_P(BadAudioFields, AreRefusedWithAReason) {
  const auto& c = GetParam();
  // The asset and the object both have id 1 without a clash; the fields pick the asset through the
  // "asset" key.
  const std::string json = std::string(R"({"format":"gempaint-objects","version":1,"assets":[)") +
                           c.asset +
                           R"(],"objects":[{"id":1,"name":"S","components":[{"id":2,)"
                           R"("type":"AudioSourceComponent","fields":)" +
                           c.fields + "}]}]}";
  ObjectFileResult loaded = LoadObjectTrees(engine(), json, true);
  EXPECT_FALSE(loaded.Ok());
  EXPECT_NE(loaded.error.find(c.why), std::string::npos) << loaded.error;
}

// Each case is meant to break one rule. Four Base64 characters give 3 bytes, which is not a whole
// number of 16-bit samples. Eight give 6 bytes, exactly one frame of three channels, so that case
// can fail only on the channel count. In the UnknownOutputGroup case the mixer is valid and the
// source asks for a group it lacks.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadAudioFields,
    ::testing::Values(
        BadFieldsCase{
            "PcmNotBase64",
            R"({"id":1,"type":"AudioClip","fields":{"sampleRate":8000,"channels":1,"pcm":"*"}})",
            R"({"clip":{"asset":1}})", "not Base64"},
        BadFieldsCase{
            "OddPcmBytes",
            R"({"id":1,"type":"AudioClip","fields":{"sampleRate":8000,"channels":1,"pcm":"AAAA"}})",
            R"({"clip":{"asset":1}})", "not 16-bit samples"},
        BadFieldsCase{
            "ThreeChannels",
            R"({"id":1,"type":"AudioClip","fields":{"sampleRate":8000,"channels":3,"pcm":"AAAAAAAA"}})",
            R"({"clip":{"asset":1}})", "3 channels"},
        BadFieldsCase{
            "MixerGroupUnderAnUnknownParent",
            R"({"id":1,"type":"AudioMixer","fields":{"groups":[{"name":"A","parent":"B","volume":0}]}})",
            R"({"mixer":{"asset":1}})", "unknown parent \"B\""},
        BadFieldsCase{
            "UnknownOutputGroup",
            R"({"id":1,"type":"AudioMixer","fields":{"groups":[{"name":"Master","parent":"","volume":0}]}})",
            R"({"mixer":{"asset":1},"outputGroup":"Sound"})", "no group \"Sound\""},
        BadFieldsCase{"AMissingWavFile", R"({"id":1,"type":"AudioClip","file":"sounds/none.wav"})",
                      R"({"clip":{"asset":1}})", "cannot load sounds/none.wav"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioSourceComponentTest, AMixerReadsFromAContentFile) {
  const auto good = dataDir() / "mixer.json";
  // Master comes before Music, which names it as parent.
  WriteFileText(good, R"({"groups":[{"name":"Master","parent":"","volume":-3},)"
                      R"({"name":"Music","parent":"Master","volume":-80}]})");
  AudioMixerAsset mixer;
  std::string error;
  ASSERT_TRUE(mixer.LoadFile(good, &error)) << error;
  EXPECT_EQ(mixer.mixer()->GroupNames(), (std::vector<std::string>{"Master", "Music"}));
  // -80 dB reads back as a gain of exactly 0, where the plain formula would give 0.0001.
  EXPECT_FLOAT_EQ(mixer.mixer()->GroupGain("Music"), 0.0f);
  float master = 0;
  mixer.GetFloat("Master", master);
  EXPECT_FLOAT_EQ(master, -3.0f);

  const auto bad = dataDir() / "bad.json";
  // A group that names itself as parent is refused as having an unknown one.
  WriteFileText(bad, R"({"groups":[{"name":"Music","parent":"Music"}]})");
  EXPECT_FALSE(mixer.LoadFile(bad, &error));
  EXPECT_NE(error.find("unknown parent"), std::string::npos) << error;
  // A failed load must leave the mixer with the groups of the last good file, not half replaced.
  EXPECT_EQ(mixer.mixer()->GroupNames().size(), 2u);  // unchanged
  EXPECT_FALSE(mixer.LoadFile(dataDir() / "absent.json", &error));
}

}  // namespace
}  // namespace gp::testing
