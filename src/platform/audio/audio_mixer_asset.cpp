/*
 * Saves and loads an AudioMixer by way of a plain record of its groups. RecordOf copies a mixer
 * into a record, and MixerOf builds a fresh mixer from one, checking each group as it goes. Fields
 * and LoadFile both swap the new mixer in only after the whole record was accepted, so refused
 * groups leave the old mixer in place.
 */
#include "platform/audio.h"

#include "platform/files.h"
#include "platform/serialization.h"

namespace gp {
namespace {

struct GroupRecord {
  std::string name;
  std::string parent;
  float volume = 0.0f;
  void Fields(FieldVisitor& v) {
    Field(v, "name", name);
    Field(v, "parent", parent);
    Field(v, "volume", volume);
  }
};

struct MixerRecord {
  std::vector<GroupRecord> groups;
  void Fields(FieldVisitor& v) { Field(v, "groups", groups); }
};

MixerRecord RecordOf(const AudioMixer& mixer) {
  MixerRecord record;
  // The names come in the order the groups were added, parents before children, which is the order
  // MixerOf needs to add them again.
  for (const std::string& group : mixer.GroupNames()) {
    float decibels = 0.0f;
    mixer.GetFloat(group, decibels);
    record.groups.push_back({group, mixer.GroupParent(group), decibels});
  }
  return record;
}

// A mixer of the record's groups; null with the reason in why when they do not make one.
std::shared_ptr<AudioMixer> MixerOf(const MixerRecord& record, std::string& why) {
  auto mixer = std::make_shared<AudioMixer>();
  for (const GroupRecord& group : record.groups) {
    // The new mixer already has its "Master", so AddGroup would refuse it as repeated; only its
    // volume is taken from the record.
    if (group.name == AudioMixer::kMaster) {
      if (!group.parent.empty()) {
        why = "the group \"Master\" cannot have a parent";
        return nullptr;
      }
    } else if (!mixer->AddGroup(group.name, group.parent)) {
      why = "the group \"" + group.name + "\" is unnamed, repeated or under an unknown parent \"" +
            group.parent + "\"";
      return nullptr;
    }
    // The group exists by now, so only NaN fails here. A volume outside the mixer's range is
    // clamped, not refused.
    if (!mixer->SetFloat(group.name, group.volume)) {
      why = "the group \"" + group.name + "\" has a volume that is not a number";
      return nullptr;
    }
  }
  return mixer;
}

}  // namespace

AudioMixerAsset::AudioMixerAsset() : mixer_(std::make_shared<AudioMixer>()) {}

// A null mixer is replaced by a new one, because the other methods use mixer_ without checking it.
AudioMixerAsset::AudioMixerAsset(std::shared_ptr<AudioMixer> mixer)
    : mixer_(mixer ? std::move(mixer) : std::make_shared<AudioMixer>()) {}

std::shared_ptr<AudioMixerAsset> AudioMixerAsset::CreateStandard() {
  auto asset = std::make_shared<AudioMixerAsset>(AudioMixer::CreateStandard());
  asset->name = "StandardMixer";
  return asset;
}

void AudioMixerAsset::Fields(FieldVisitor& v) {
  MixerRecord record = v.IsLoading() ? MixerRecord{} : RecordOf(*mixer_);
  Field(v, "groups", record.groups);
  // Loading an empty list keeps the current mixer. In LoadFile an accepted record without groups
  // gives a mixer with only "Master" instead.
  if (!v.IsLoading() || record.groups.empty()) return;
  std::string why;
  auto loaded = MixerOf(record, why);
  if (!loaded) return v.Invalid("groups", why);
  // A voice routed earlier holds the old AudioMixer itself and keeps using it until its routing is
  // applied again.
  mixer_ = std::move(loaded);
}

bool AudioMixerAsset::LoadFile(const std::filesystem::path& path, std::string* error) {
  auto text = ReadFileText(path);
  if (!text) {
    if (error) *error = "cannot read " + path.string();
    return false;
  }
  MixerRecord record;
  std::string why;
  if (!FromJson(*text, record, &why)) {
    if (error) *error = path.string() + ": " + why;
    return false;
  }
  auto loaded = MixerOf(record, why);
  if (!loaded) {
    if (error) *error = path.string() + ": " + why;
    return false;
  }
  mixer_ = std::move(loaded);
  return true;
}

[[maybe_unused]] static const bool gp_registered_audio_mixer =
    AssetRegistry::Add<AudioMixerAsset>("AudioMixer");

}  // namespace gp
