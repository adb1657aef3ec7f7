#pragma once
// An engine per test whose audio renders into memory (loopback), with the game's sound
// manager at hand and a way to listen to the mix.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "audio/sound_manager.h"
#include "audio/sound_manager_factory.h"
#include "platform/audio/audio_service.h"
#include "platform_audio/signal_probe.h"
#include "support/engine_fixture.h"

namespace gp::testing {

class AudioTest : public EngineTest {
 protected:
  static void SetUpTestSuite() { setenv("ALSOFT_DRIVERS", "null", 1); }

  AudioDevice& device() { return engine().Service<AudioService>().device(); }

  // The content's sound manager, live, with its music stopped so that tests hear only what
  // they play.
  SoundManager& MakeSoundManager(bool keepMusic = false) {
    CreateSoundManager(engine());
    SoundManager& manager = *SoundManager::instance;
    if (!keepMusic) manager.BackgroundmusicSource->Stop();
    return manager;
  }

  // Renders the given time of the mix (interleaved stereo), after a short settling time so
  // that gain changes have taken hold.
  std::vector<float> Hear(double seconds) {
    device().Render(static_cast<std::size_t>(0.02 * device().SampleRate()));
    return device().Render(static_cast<std::size_t>(seconds * device().SampleRate()));
  }
  double Tone(const std::vector<float>& heard, double frequency) {
    return test::ToneLevel(heard, frequency, device().SampleRate());
  }

  // The live root objects of this name.
  int CountRoots(std::string_view name) {
    int count = 0;
    for (GameObject* root : engine().RootObjects())
      count += root->name == name ? 1 : 0;
    return count;
  }

  // Log lines that begin with the text.
  int CountLogStartingWith(std::string_view prefix) {
    int count = 0;
    for (const auto& line : log().Lines())
      count += line.text.starts_with(prefix) ? 1 : 0;
    return count;
  }

  // Whole frames (1/60 s) until this much frame time has passed.
  static int FramesFor(double seconds) {
    return static_cast<int>(std::ceil(seconds * 60.0 - 1e-6));
  }
};

}  // namespace gp::testing
