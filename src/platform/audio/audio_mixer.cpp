/*
 * Keeps named volume groups in a flat list, each with its decibels and the name of its parent, and
 * turns them into linear gains. A group is added only under one already in the list, starting from
 * "Master", so the groups form a tree without loops. SetFloat stores a group's decibels and then
 * calls the listeners, which can ask GroupGain for the new product along the path to the root.
 */
#include <algorithm>
#include <cmath>

#include "platform/audio.h"

namespace gp {

AudioMixer::AudioMixer() {
  groups_.push_back({std::string(kMaster), std::string(), 0.0f});
}

std::shared_ptr<AudioMixer> AudioMixer::CreateStandard() {
  auto mixer = std::make_shared<AudioMixer>();
  mixer->AddGroup("Sound");
  mixer->AddGroup("SeparateSource");
  mixer->AddGroup("Music");
  return mixer;
}

const AudioMixer::Group* AudioMixer::Find(std::string_view name) const {
  for (const Group& group : groups_) {
    if (group.name == name) return &group;
  }
  return nullptr;
}

AudioMixer::Group* AudioMixer::Find(std::string_view name) {
  for (Group& group : groups_) {
    if (group.name == name) return &group;
  }
  return nullptr;
}

bool AudioMixer::AddGroup(std::string name, std::string_view parent) {
  // A repeated name is refused because Find stops at the first match, so a second group of that
  // name could not be reached.
  if (name.empty() || Find(name) || !Find(parent)) return false;
  groups_.push_back({std::move(name), std::string(parent), 0.0f});
  return true;
}

bool AudioMixer::HasGroup(std::string_view group) const {
  return Find(group) != nullptr;
}

std::vector<std::string> AudioMixer::GroupNames() const {
  std::vector<std::string> names;
  names.reserve(groups_.size());
  for (const Group& group : groups_)
    names.push_back(group.name);
  return names;
}

bool AudioMixer::SetFloat(std::string_view param, float decibels) {
  Group* found = Find(param);
  // NaN is refused here because std::clamp would let it through; infinities end up at the limits
  // of the range.
  if (!found || std::isnan(decibels)) return false;
  found->decibels = std::clamp(decibels, kSilentDecibels, kMaxDecibels);
  // A listener may add or remove listeners while it runs: call only those registered when
  // the change happened and still registered when their turn comes.
  std::vector<ListenerId> ids;
  ids.reserve(listeners_.size());
  for (const auto& entry : listeners_)
    ids.push_back(entry.first);
  for (ListenerId id : ids) {
    auto it = std::find_if(listeners_.begin(), listeners_.end(),
                           [id](const auto& entry) { return entry.first == id; });
    if (it == listeners_.end()) continue;
    // Copied, so that the function stays alive if the listener removes itself while it runs.
    auto on_change = it->second;
    on_change();
  }
  return true;
}

bool AudioMixer::GetFloat(std::string_view param, float& decibels) const {
  const Group* found = Find(param);
  if (!found) return false;
  decibels = found->decibels;
  return true;
}

std::string AudioMixer::GroupParent(std::string_view group) const {
  const Group* found = Find(group);
  return found ? found->parent : std::string();
}

float AudioMixer::DecibelsToGain(float decibels) {
  if (std::isnan(decibels) || decibels <= kSilentDecibels) return 0.0f;
  // Twenty decibels are a factor of ten: 0 dB gives 1, and -20 dB, when above the silent floor,
  // gives 10^-1 = 0.1.
  return std::pow(10.0f, std::min(decibels, kMaxDecibels) / 20.0f);
}

float AudioMixer::GroupGain(std::string_view group) const {
  // An unknown group skips the loop and gets 1. Gains multiply along the path: 0.1 under 0.1 gives
  // 0.01, and one silent group makes the result 0.
  float gain = 1.0f;
  // Parents always exist before their children, so the walk ends at "Master".
  for (const Group* g = Find(group); g; g = g->parent.empty() ? nullptr : Find(g->parent)) {
    gain *= DecibelsToGain(g->decibels);
  }
  return gain;
}

AudioMixer::ListenerId AudioMixer::AddListener(std::function<void()> on_change) {
  // A removed listener's id is not handed out again, so SetFloat cannot take a new listener for
  // one in its list.
  const ListenerId id = next_listener_++;
  listeners_.emplace_back(id, std::move(on_change));
  return id;
}

void AudioMixer::RemoveListener(ListenerId id) {
  std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace gp
