#pragma once
// A mixer as an asset of saved files ("AudioMixer"), so that a scene or template can author
// one and every source and component of it can refer to the same mixer.
//
// Saved as its groups in order, each with its parent and its exposed volume in decibels:
//   {"groups": [{"name": "Master", "parent": "", "volume": 0}, {"name": "Sound", ...}]}
// The same shape can stand alone in a content file (LoadFile).
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/audio.h"
#include "platform/core/asset.h"

namespace gp {

class AudioMixerAsset final : public Asset {
 public:
  // A mixer with only "Master".
  AudioMixerAsset();
  explicit AudioMixerAsset(std::shared_ptr<AudioMixer> mixer);
  // The game's standard mixer: "Master" with "Sound", "SeparateSource" and "Music" under it,
  // all at 0 dB. Named "StandardMixer".
  static std::shared_ptr<AudioMixerAsset> CreateStandard();

  std::string_view AssetType() const override { return "AudioMixer"; }
  // Loading replaces the mixer with a new one built from the saved groups; a group whose
  // parent is not listed before it, or a repeated name, is refused.
  void Fields(FieldVisitor& v) override;
  bool LoadFile(const std::filesystem::path& path, std::string* error) override;

  const std::shared_ptr<AudioMixer>& mixer() const { return mixer_; }
  // The exposed parameters, as AudioMixer::SetFloat and GetFloat.
  bool SetFloat(std::string_view param, float decibels) {
    return mixer_->SetFloat(param, decibels);
  }
  bool GetFloat(std::string_view param, float& decibels) const {
    return mixer_->GetFloat(param, decibels);
  }

 private:
  std::shared_ptr<AudioMixer> mixer_;
};

}  // namespace gp
