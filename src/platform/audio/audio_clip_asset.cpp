// Clips as assets of saved files: a WAV file under the content folder, or the samples inline.

#include "platform/audio.h"
#include "platform/core/fields.h"
#include "platform/serialization.h"

namespace gp {
namespace {

// Writes the low byte first whatever the machine's byte order: sample -2 is 0xFFFE and is stored
// as FE, FF. Going through the unsigned type keeps the sign out of the shift.
std::string PcmToBase64(const std::vector<std::int16_t>& samples) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(samples.size() * 2);
  for (std::int16_t sample : samples) {
    const auto bits = static_cast<std::uint16_t>(sample);
    bytes.push_back(static_cast<std::uint8_t>(bits & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(bits >> 8));
  }
  return Base64Encode(bytes);
}

}  // namespace

void AudioClip::Fields(FieldVisitor& v) {
  std::int32_t rate = sample_rate_;
  std::int32_t channels = channels_;
  std::string pcm;
  if (!v.IsLoading()) pcm = PcmToBase64(samples_);
  Field(v, "sampleRate", rate);
  Field(v, "channels", channels);
  Field(v, "pcm", pcm);
  // Loading without sample data leaves the clip as it was, and the rate and channels just read are
  // dropped. FromSamples would refuse an empty clip.
  if (!v.IsLoading() || pcm.empty()) return;

  auto bytes = Base64Decode(pcm);
  if (!bytes) return v.Invalid("pcm", "the sample data is not Base64");
  if (bytes->size() % 2 != 0) return v.Invalid("pcm", "the sample data is not 16-bit samples");
  std::vector<std::int16_t> samples(bytes->size() / 2);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const auto bits = static_cast<std::uint16_t>((*bytes)[2 * i] | ((*bytes)[2 * i + 1] << 8));
    samples[i] = static_cast<std::int16_t>(bits);
  }
  std::string why;
  // Everything so far sits in locals, and the members change only after this check, so a rejected
  // load keeps the clip's former contents.
  auto checked = FromSamples(name, rate, channels, std::move(samples), &why);
  if (!checked) return v.Invalid("pcm", why);
  sample_rate_ = checked->SampleRate();
  channels_ = checked->Channels();
  samples_ = checked->Samples();
}

// Fills this clip from a temporary one; a failed read returns before any member is touched.
bool AudioClip::LoadFile(const std::filesystem::path& path, std::string* error) {
  auto loaded = LoadWav(path, error);
  if (!loaded) return false;
  // A name set before loading wins over the file's stem.
  if (name.empty()) name = loaded->Name();
  sample_rate_ = loaded->SampleRate();
  channels_ = loaded->Channels();
  samples_ = loaded->Samples();
  return true;
}

[[maybe_unused]] static const bool gp_registered_audio_clip =
    AssetRegistry::Add<AudioClip>("AudioClip");

}  // namespace gp
