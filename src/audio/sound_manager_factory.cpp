/*
 * Builds the sound manager in code: a template with four child sources on one shared mixer, the
 * clips loaded into its fields, then a live copy of it. CreateSoundManager runs the whole chain
 * and releases the template afterwards; CreateSoundManagerTemplate alone leaves the template with
 * the caller. A clip that cannot be loaded is logged and left null, and the build goes on.
 */
#include "audio/sound_manager_factory.h"

#include <string>

#include "platform/engine.h"

namespace gp {
namespace {

AudioSourceComponent& AddSource(GameObject& root, const char* name,
                                const std::shared_ptr<AudioMixerAsset>& mixer, const char* group) {
  auto& source = root.CreateChild(name).AddComponent<AudioSourceComponent>();
  source.SetOutput(mixer, group);
  // Off for each source at first; the music source turns it back on once its clip, loop and volume
  // are set.
  source.SetPlayOnAwake(false);
  return source;
}

}  // namespace

AudioClipPtr LoadSoundClip(Engine& engine, std::string_view name) {
  const std::string path = "sounds/" + std::string(name) + ".wav";
  std::string error;
  auto asset = engine.Service<TemplateLibrary>().GetAsset("AudioClip", path, &error);
  // The cast gives null both for a null asset and for one of another type, so the single test
  // below covers the two cases.
  auto clip = std::dynamic_pointer_cast<AudioClip>(asset);
  if (!clip) Log::Error("Cannot load the sound clip " + path + ": " + error);
  return clip;
}

GameObject& CreateSoundManagerTemplate(Engine& engine) {
  GameObject& root = engine.CreateTemplate("SoundManager");
  auto mixer = AudioMixerAsset::CreateStandard();

  auto& efx = AddSource(root, "EfxSource", mixer, "Sound");
  auto& music = AddSource(root, "BackgroundMusic", mixer, "Music");
  music.SetClip(LoadSoundClip(engine, "BackgroundMusic"));
  music.SetLoop(true);
  music.SetVolume(0.5f);
  music.SetPlayOnAwake(true);
  auto& separate = AddSource(root, "SeparateSource", mixer, "SeparateSource");
  auto& multi = AddSource(root, "MultiSource", mixer, "Sound");

  auto& manager = root.AddComponent<SoundManager>();
  manager.efxSource = Ref<AudioSourceComponent>(&efx);
  manager.BackgroundmusicSource = Ref<AudioSourceComponent>(&music);
  manager.SeparateSource = Ref<AudioSourceComponent>(&separate);
  manager.multiSource = Ref<AudioSourceComponent>(&multi);
  manager.audioMixer = mixer;
  // A failed load still adds a null entry, so the list has three entries either way.
  for (const char* name : {"DiamongPlacing_1", "DiamongPlacing_2", "DiamongPlacing_3"})
    manager.DiamongPlacing.push_back(LoadSoundClip(engine, name));
  manager.confetti = LoadSoundClip(engine, "confetti");
  manager.CloseButton = LoadSoundClip(engine, "CloseButton");
  manager.PlayButton = LoadSoundClip(engine, "PlayButton");
  manager.GalleryButton = LoadSoundClip(engine, "GalleryButton");
  manager.SettingsPanelButtons = LoadSoundClip(engine, "SettingsPanelButtons");
  manager.NumSelectionButton = LoadSoundClip(engine, "NumSelectionButton");
  manager.StickSelection = LoadSoundClip(engine, "StickSelection");
  manager.DiamondsComplete = LoadSoundClip(engine, "DiamondsComplete");
  manager.FinishPanelOpen = LoadSoundClip(engine, "FinishPanelOpen");
  manager.GemArtPlaced = LoadSoundClip(engine, "GemArtPlaced");
  manager.ProductMoveIn = LoadSoundClip(engine, "ProductMoveIn");
  manager.Capture = LoadSoundClip(engine, "Capture");
  return root;
}

GameObject& CreateSoundManager(Engine& engine) {
  GameObject& original = CreateSoundManagerTemplate(engine);
  GameObject& live = engine.Instantiate(original);
  live.name = "SoundManager";
  // Released only after the copy is made from it; `original` must not be used past this call.
  engine.ReleaseTemplate(original);
  return live;
}

}  // namespace gp
